/*
 * Builds the compound bet panel: for each match, TLotFsChipModel::kCells code cells and a
 * read-only text box carrying the row's context menu, then a size line and a row of buttons under
 * the grid. Clicks, buttons, menu actions and text input change the TLotFsChipModel, and Mirror
 * then redraws cells, text boxes and the size line from it. Mirror emits changed() only when the
 * compound text moved. InputNumbers loops a text dialog until TAChipFunc::CheckText accepts the
 * text or the user cancels.
 */
#include "ui/lot_fs_chip_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <random>

#include "core/a_chip_func.h"
#include "ui/input_window.h"
#include "ui/message_box.h"

namespace velquor {

namespace {

bool ValidMatch(int match) {
    return match >= 0 && match < kMatches;
}

QPushButton* AddButton(QLayout* layout, QWidget* parent, const char* name, const QString& caption,
                       const QString& tip) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    // With autoDefault off, a focused button does not become the default button, so Enter in a
    // dialog hosting the panel does not press it.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

} // namespace

TfraLotFsChip::TfraLotFsChip(QWidget* parent) : TfraLotChipBase(parent) {
    setObjectName(QStringLiteral("fraChip"));
    QGridLayout* grid = Grid();
    for (int m = 0; m < kMatches; ++m) {
        for (int k = 0; k < TLotFsChipModel::kCells; ++k) {
            auto* cell = new TChipCell(this);
            cell->setObjectName(QStringLiteral("celChip%1_%2").arg(m + 1).arg(k + 1));
            cell->setAccessibleName(QStringLiteral("第%1场 第%2个号码").arg(m + 1).arg(k + 1));
            // m and k are captured by value, so each cell reports its own 0-based match and
            // position.
            connect(cell, &TChipCell::clicked, this, [this, m, k] { LeftClick(m, k); });
            connect(cell, &TChipCell::rightClicked, this, [this, m, k] { RightClick(m, k); });
            grid->addWidget(cell, RowOf(m), kFirstControlColumn + k);
            cells_[m][k] = cell;
        }
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edtChip%1").arg(m + 1));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
        // The text box offers the menu that FillMatchMenu builds for match m.
        AttachMatchMenu(edit, m);
        // The text box takes the column just after the last code cell.
        grid->addWidget(edit, RowOf(m), kFirstControlColumn + TLotFsChipModel::kCells);
        edits_[m] = edit;
    }

    std::vector<std::vector<TChipCell*>> rows;
    for (const auto& row : cells_) rows.emplace_back(row.begin(), row.end());
    // rows[m] holds match m's cells in cell order, giving the arrow keys the same layout as the
    // grid.
    SetCellGrid(std::move(rows));

    lblSize_ = new QLabel(this);
    lblSize_->setObjectName(QStringLiteral("lblSize"));
    Body()->addWidget(lblSize_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    Body()->addLayout(buttons);
    // The lambda drops InputNumbers' bool result, which the button has no use for.
    connect(AddButton(buttons, this, "btnInput", QStringLiteral("数字"),
                      QStringLiteral("以文字输入投注复式")),
            &QPushButton::clicked, this, [this] { InputNumbers(); });
    // The lambda selects the seedless overload; a member pointer to RandomFill would be ambiguous
    // between the two.
    connect(
        AddButton(buttons, this, "btnRandom", QStringLiteral("随机"), QStringLiteral("随机选号")),
        &QPushButton::clicked, this, [this] { RandomFill(); });
    connect(AddButton(buttons, this, "btnSelectAll", QStringLiteral("全选"),
                      QStringLiteral("选择全部号码")),
            &QPushButton::clicked, this, &TfraLotFsChip::SelectAll);
    connect(AddButton(buttons, this, "btnClearAll", QStringLiteral("清空"),
                      QStringLiteral("清除全部号码")),
            &QPushButton::clicked, this, &TfraLotFsChip::ClearAll);
    connect(AddButton(buttons, this, "btnKeepBanker", QStringLiteral("保留胆码"),
                      QStringLiteral("每场只保留第一个号码")),
            &QPushButton::clicked, this, &TfraLotFsChip::KeepBankerAll);
    connect(AddButton(buttons, this, "btnComplete", QStringLiteral("补全"),
                      QStringLiteral("每场补全未选的号码")),
            &QPushButton::clicked, this, &TfraLotFsChip::CompleteAll);
    buttons->addStretch();

    // The first Mirror fills cells, boxes and size line and records shownText_.
    Mirror();
}

QString TfraLotFsChip::CompoundText() const {
    return QString::fromStdString(model_.CompoundText());
}

QString TfraLotFsChip::BankerText() const {
    return QString::fromStdString(model_.BankerText());
}

QString TfraLotFsChip::Item(int match) const {
    return ValidMatch(match) ? QString::fromStdString(model_.Item(match)) : QString();
}

QString TfraLotFsChip::SizeLine() const {
    return QString::fromStdString(model_.SizeLine());
}

bool TfraLotFsChip::SetFromText(const QString& text) {
    const bool complete = model_.SetFromText(text.toStdString());
    Mirror();
    return complete;
}

void TfraLotFsChip::LeftClick(int match, int cell) {
    // When the model reports no change, nothing is redrawn and changed() cannot fire.
    if (model_.LeftClick(match, cell)) Mirror();
}

void TfraLotFsChip::RightClick(int match, int cell) {
    if (model_.RightClick(match, cell)) Mirror();
}

void TfraLotFsChip::KeepBanker(int match) {
    if (!ValidMatch(match)) return;
    model_.KeepBanker(match);
    Mirror();
}

void TfraLotFsChip::KeepBankerAll() {
    model_.KeepBankerAll();
    Mirror();
}

void TfraLotFsChip::Complete(int match) {
    if (!ValidMatch(match)) return;
    model_.Complete(match);
    Mirror();
}

void TfraLotFsChip::CompleteAll() {
    model_.CompleteAll();
    Mirror();
}

void TfraLotFsChip::ClearMatch(int match) {
    if (!ValidMatch(match)) return;
    // An empty item clears every code of the match; compound text shows such items as "#".
    model_.SetItem(match, {});
    Mirror();
}

void TfraLotFsChip::SelectAll() {
    model_.SelectAll();
    Mirror();
}

void TfraLotFsChip::ClearAll() {
    model_.ClearAll();
    Mirror();
}

void TfraLotFsChip::RandomFill(uint32_t seed) {
    model_.RandomFill(seed);
    Mirror();
}

void TfraLotFsChip::RandomFill() {
    // Each click draws a fresh seed; passing a fixed seed to the other overload repeats a fill.
    RandomFill(std::random_device{}());
}

bool TfraLotFsChip::InputNumbers() {
    TfrmInput dialog(this);
    dialog.setWindowTitle(QString::fromUtf8(kCompoundInputCaption));
    dialog.SetPrompt(QString::fromUtf8(kCompoundInputPrompt));
    dialog.SetText(CompoundText());
    // A rejected text shows CheckText's message and reopens the dialog; only accepted text reaches
    // SetFromText, and Cancel leaves the model untouched.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return false;
        const QString value = dialog.Value();
        const std::string error = TAChipFunc::CheckText(value.toStdString());
        if (error.empty()) {
            SetFromText(value);
            return true;
        }
        TMessageBox::ShowWarning(this, QString::fromStdString(error));
    }
}

void TfraLotFsChip::FillMatchMenu(int match, QMenu& menu) {
    const bool chosen = !model_.Item(match).empty();
    QAction* keep =
        menu.addAction(QStringLiteral("保留胆码"), this, [this, match] { KeepBanker(match); });
    // Keeping the banker needs more than one code: item "31" enables it, "3" does not. "补全" stays
    // enabled, and "清除" needs at least one code.
    keep->setEnabled(model_.Item(match).size() > 1);
    menu.addAction(QStringLiteral("补全"), this, [this, match] { Complete(match); });
    menu.addSeparator();
    QAction* clear =
        menu.addAction(QStringLiteral("清除"), this, [this, match] { ClearMatch(match); });
    clear->setEnabled(chosen);
}

void TfraLotFsChip::Mirror() {
    for (int m = 0; m < kMatches; ++m) {
        for (int k = 0; k < TLotFsChipModel::kCells; ++k) {
            // Cell returns 0 for an empty cell. With only '3' chosen, cell 0 shows '3' as the
            // banker, cell 1 is plain and not dimmed, and cell 2 is plain and dimmed.
            const char code = model_.Cell(m, k);
            TChipCell* cell = cells_[m][k];
            cell->setText(code ? QString(QLatin1Char(code)) : QString());
            cell->SetLook(!code    ? TChipCell::TLook::Plain
                          : k == 0 ? TChipCell::TLook::Banker
                                   : TChipCell::TLook::Chosen);
            // A cell takes a code only once the ones before it have one.
            cell->SetDimmed(k > 0 && !code && model_.Cell(m, k - 1) == 0);
        }
        const QString item = QString::fromStdString(model_.Item(m));
        if (edits_[m]->text() != item) edits_[m]->setText(item);
    }
    // The size line is rewritten on every redraw, whether or not changed() follows.
    lblSize_->setText(SizeLine());
    const QString text = CompoundText();
    // shownText_ holds the last compound text announced, so a redraw that leaves it unchanged
    // emits nothing.
    if (text == shownText_) return;
    shownText_ = text;
    emit changed();
}

} // namespace velquor
