#include "filters/windows/comm_flt_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "filters/filter_assistant.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

const char* const kMsgAssistantMissing = "对不起，过滤助手暂时不能使用！";
const char* const kMsgBatchSampleMissing =
    "对不起，批量过滤助手需要批量方案过滤的样本窗口，暂时不能使用！";

namespace {

QComboBox* ValueList(QWidget* parent, const QString& name, const TCommRowSpec& row) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (int v = row.Low; v <= row.High; ++v) box->addItem(QString::number(v), v);
    box->setMaxVisibleItems(16);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

void Select(QComboBox* box, const std::optional<int32_t>& value) {
    box->setCurrentIndex(value ? box->findData(*value) : -1);
}

std::optional<int32_t> Selected(const QComboBox* box) {
    if (box->currentIndex() < 0) return std::nullopt;
    return box->currentData().toInt();
}

} // namespace

TfrmCommFltBase::TfrmCommFltBase(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("frmCommFlt"));
    setToolTip(FromUtf8(kCommonFilterName));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    auto* canErrHead = new QLabel(QStringLiteral("容错"), this);
    canErrHead->setObjectName(QStringLiteral("lblCanErrHead"));
    grid->addWidget(canErrHead, 0, 4, Qt::AlignCenter);

    const auto& rowKinds = CommFilterRows();
    for (int i = 0; i < TCommFltPageModel::kRows; ++i) {
        const QString n = QString::number(i + 1);
        const QString name = FromUtf8(rowKinds[i].Indicator);
        TRowWidgets& r = rows_[i];
        r.chkComm = new QCheckBox(this);
        r.chkComm->setObjectName(QStringLiteral("chkComm") + n);
        r.chkComm->setToolTip(name);
        r.cbxMin = ValueList(this, QStringLiteral("cbxMin") + n, rowKinds[i]);
        r.lblCommFlt = new QLabel(QStringLiteral("≤") + name + QStringLiteral("≤"), this);
        r.lblCommFlt->setObjectName(QStringLiteral("lblCommFlt") + n);
        r.lblCommFlt->setAlignment(Qt::AlignCenter);
        r.lblCommFlt->setCursor(Qt::PointingHandCursor);
        r.lblCommFlt->setToolTip(name);
        r.lblCommFlt->installEventFilter(this);
        r.cbxMax = ValueList(this, QStringLiteral("cbxMax") + n, rowKinds[i]);
        r.chkCanErr = new QCheckBox(this);
        r.chkCanErr->setObjectName(QStringLiteral("chkCanErr") + n);
        r.chkCanErr->setToolTip(QStringLiteral("容错：") + name);

        grid->addWidget(r.chkComm, i + 1, 0);
        grid->addWidget(r.cbxMin, i + 1, 1);
        grid->addWidget(r.lblCommFlt, i + 1, 2);
        grid->addWidget(r.cbxMax, i + 1, 3);
        grid->addWidget(r.chkCanErr, i + 1, 4, Qt::AlignCenter);

        connect(r.chkComm, &QCheckBox::toggled, this, [this, i](bool on) {
            if (mirroring_) return;
            model_.Rows[i].Checked = on;
            RowEdited(i);
        });
        connect(r.chkCanErr, &QCheckBox::toggled, this, [this, i](bool on) {
            if (mirroring_) return;
            model_.Rows[i].CanErr = on;
            RowEdited(i);
        });
        connect(r.cbxMin, &QComboBox::currentIndexChanged, this, [this, i] {
            if (mirroring_) return;
            model_.Rows[i].Min = Selected(rows_[i].cbxMin);
            RowEdited(i);
        });
        connect(r.cbxMax, &QComboBox::currentIndexChanged, this, [this, i] {
            if (mirroring_) return;
            model_.Rows[i].Max = Selected(rows_[i].cbxMax);
            RowEdited(i);
        });
    }
    // Spare width goes to the right of the rows: a wide window keeps each
    // row's bounds next to each other.
    grid->setColumnStretch(5, 1);

    btnSelectFltA_ = new QPushButton(QStringLiteral("选择"), this);
    btnSelectFltA_->setObjectName(QStringLiteral("btnSelectFltA"));
    btnCanErrA_ = new QPushButton(QStringLiteral("容错"), this);
    btnCanErrA_->setObjectName(QStringLiteral("btnCanErrA"));
    btnBatFltAide_ = new QPushButton(QStringLiteral("↓批量过滤助手"), this);
    btnBatFltAide_->setObjectName(QStringLiteral("btnBatFltAide"));
    connect(btnSelectFltA_, &QPushButton::clicked, this, &TfrmCommFltBase::SelectAll);
    connect(btnCanErrA_, &QPushButton::clicked, this, &TfrmCommFltBase::CanErrAll);
    connect(btnBatFltAide_, &QPushButton::clicked, this, &TfrmCommFltBase::BatchAide);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSelectFltA_);
    buttons->addWidget(btnCanErrA_);
    buttons->addStretch(1);
    buttons->addWidget(btnBatFltAide_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);

    Mirror();
}

void TfrmCommFltBase::Mirror() {
    mirroring_ = true;
    for (int i = 0; i < TCommFltPageModel::kRows; ++i) {
        const auto& row = model_.Rows[i];
        TRowWidgets& r = rows_[i];
        r.chkComm->setChecked(row.Checked);
        Select(r.cbxMin, row.Min);
        Select(r.cbxMax, row.Max);
        r.chkCanErr->setChecked(row.CanErr);
        r.cbxMin->setEnabled(model_.RangeEnabled(i));
        r.cbxMax->setEnabled(model_.RangeEnabled(i));
        r.chkCanErr->setEnabled(model_.CanErrEnabled(i));
    }
    mirroring_ = false;
}

void TfrmCommFltBase::RowEdited(int) {
    Mirror();
    emit modified();
}

void TfrmCommFltBase::SetFilterText(std::string_view text) {
    model_.SetFilterText(text);
    Mirror();
}

void TfrmCommFltBase::SetErrText(std::string_view text) {
    model_.SetErrText(text);
    Mirror();
}

void TfrmCommFltBase::ClearRows() {
    model_.ClearRows();
    Mirror();
}

void TfrmCommFltBase::SetErrAllowed(bool on) {
    model_.SetErrAllowed(on);
    Mirror();
}

void TfrmCommFltBase::SelectAll() {
    model_.ToggleAllChecked();
    Mirror();
    emit modified();
}

void TfrmCommFltBase::CanErrAll() {
    model_.ToggleAllCanErr();
    Mirror();
    emit modified();
}

void TfrmCommFltBase::BatchAide() {
    if (!model_.AnyChecked()) {
        TMessageBox::ShowWarning(this, FromUtf8(kMsgNoCommonRowChosen));
        return;
    }
    TFilterSample sample;
    if (!ChooseSample(sample)) return;
    const int changed = model_.RunBatchAide(sample);
    if (changed <= 0) return;
    Mirror();
    emit modified();
    TMessageBox::ShowInformation(this, QStringLiteral("批量过滤助手完成，本次成功更新 %1 "
                                                      "条过滤条件的参数值！")
                                           .arg(changed));
}

bool TfrmCommFltBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < TCommFltPageModel::kRows; ++i) {
            if (watched == rows_[i].lblCommFlt) {
                OpenAssistant(i);
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

bool TfrmCommFltBase::ApplyRange(int row, std::string_view rangeText) {
    int32_t min = 0, max = 0;
    if (row < 0 || row >= TCommFltPageModel::kRows || !ParseRangeText(rangeText, min, max))
        return false;
    const TCommRowSpec& spec = CommFilterRows()[row];
    const auto offered = [&](int32_t v) {
        return v >= spec.Low && v <= spec.High ? std::optional<int32_t>(v) : std::nullopt;
    };
    model_.Rows[row].Min = offered(min);
    model_.Rows[row].Max = offered(max);
    RowEdited(row);
    return true;
}

TfrmCommFlt::TfrmCommFlt(QWidget* parent) : TfrmCommFltBase(parent) {}

void TfrmCommFlt::OpenAssistant(int row) {
    if (!assistant_) {
        TMessageBox::ShowInformation(this, QString::fromUtf8(kMsgAssistantMissing));
        return;
    }
    const QString range = assistant_(FromUtf8(CommFilterRows()[row].Indicator));
    ApplyRange(row, range.toStdString());
}

bool TfrmCommFlt::ChooseSample(TFilterSample&) {
    TMessageBox::ShowInformation(this, QString::fromUtf8(kMsgBatchSampleMissing));
    return false;
}

} // namespace velquor
