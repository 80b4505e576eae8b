#include "filters/windows/sup_flt_rows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "filters/windows/filter_dialogs.h"
#include "ui/widget_util.h"

namespace velquor {

TSupFltRows::TSupFltRows(TWorkbench& workbench, TFilterFactory& scheme, QWidget* owner)
    : QObject(owner), workbench_(workbench), scheme_(scheme), owner_(owner) {
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i].Def = &TFilterFactory::AdvancedRows()[i];
}

QWidget* TSupFltRows::BuildPage(const QString& page, QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    int line = 0;
    for (TRow& row : rows_) {
        if (FromUtf8(row.Def->Page) != page) continue;
        const int n = row.Def->Number;
        const QString name = FromUtf8(row.Def->Name);
        row.Enable = new QCheckBox(FromUtf8(row.Def->Caption), widget);
        row.Enable->setObjectName(QStringLiteral("chkSupFlt%1").arg(n));
        row.Conditions = new QLineEdit(widget);
        row.Conditions->setObjectName(QStringLiteral("edtSupFlt%1").arg(n));
        row.Conditions->setReadOnly(true);
        row.EditButton = new QPushButton(QStringLiteral("…"), widget);
        row.EditButton->setObjectName(QStringLiteral("btnSupFlt%1").arg(n));
        row.EditButton->setAutoDefault(false);
        row.EditButton->setFixedWidth(
            row.EditButton->fontMetrics().horizontalAdvance(QStringLiteral("……")) + 12);
        row.InTotal = new QCheckBox(widget);
        row.InTotal->setObjectName(QStringLiteral("chkSupFltErr%1").arg(n));
        const bool live = scheme_.IsLive(row.Def->Name) && TFilterDialogs::HasDialog(row.Def->Name);
        for (QWidget* w : std::initializer_list<QWidget*>{row.Enable, row.Conditions,
                                                          row.EditButton, row.InTotal}) {
            w->setToolTip(live ? name : name + QStringLiteral("：") + FromUtf8(kLater));
            if (!live) w->setEnabled(false);
        }
        row.InTotal->setToolTip(live ? QStringLiteral("参与总容错：") + name
                                     : row.InTotal->toolTip());
        connect(row.Enable, &QCheckBox::toggled, this, [this, &row] {
            Refresh(row);
            emit modified();
        });
        connect(row.InTotal, &QCheckBox::toggled, this, &TSupFltRows::modified);
        connect(row.EditButton, &QPushButton::clicked, this, [this, n] { Edit(n); });
        grid->addWidget(row.Enable, line, 0);
        grid->addWidget(row.Conditions, line, 1);
        grid->addWidget(row.EditButton, line, 2);
        grid->addWidget(row.InTotal, line, 3);
        ++line;
        if (live) Refresh(row);
    }
    auto* layout = new QVBoxLayout(widget);
    layout->addLayout(grid);
    layout->addStretch(1);
    return widget;
}

void TSupFltRows::Refresh(TRow& row) {
    if (!row.Enable || !row.Enable->isEnabled()) return;
    const bool on = row.Enable->isChecked();
    row.Conditions->setEnabled(on);
    row.InTotal->setEnabled(on && totalErr_);
}

void TSupFltRows::SetTotalErr(bool on) {
    totalErr_ = on;
    for (TRow& row : rows_) Refresh(row);
}

bool TSupFltRows::RowOn(int number) const {
    const TRow& row = rows_[static_cast<size_t>(number - 1)];
    return row.Enable && row.Enable->isChecked();
}

void TSupFltRows::ShowText(TRow& row) {
    // One line: the line breaks of the conditions show as ";".
    row.Conditions->setText(
        QString::fromStdString(TFilter::EncodeText(row.Text)).replace(QChar(7), QString()));
    row.Conditions->setCursorPosition(0);
}

void TSupFltRows::SetRow(int number, bool on, const std::string& text, bool inTotalErr) {
    TRow& row = rows_[static_cast<size_t>(number - 1)];
    if (!row.Enable) return;
    row.Text = text;
    ShowText(row);
    row.Enable->setChecked(on);
    row.InTotal->setChecked(inTotalErr);
    Refresh(row);
}

void TSupFltRows::Edit(int number) {
    TRow& row = rows_[static_cast<size_t>(number - 1)];
    if (beforeEdit_) beforeEdit_();
    TFilter* filter = scheme_.FilterByName(row.Def->Name);
    if (!filter) return;
    filter->Text = scheme_.ExpandModText(row.Text);
    TFilterDialogs dialogs(workbench_, owner_);
    if (!filter->Edit(&dialogs)) return;
    row.Text = scheme_.StoreModText(filter->Text, filter->Name);
    ShowText(row);
    emit modified();
}

bool TSupFltRows::Gather(bool totalErr) {
    for (TRow& row : rows_) {
        if (!RowOn(row.Def->Number)) continue;
        TFilter* filter = scheme_.FilterByName(row.Def->Name);
        if (!filter) return false;
        filter->Text = scheme_.ExpandModText(row.Text);
        filter->InTotalErr = row.InTotal->isChecked() && totalErr;
    }
    return true;
}

} // namespace velquor
