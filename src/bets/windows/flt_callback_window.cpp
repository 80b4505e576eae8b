/*
 * Shows the bets a filter run took out, held by a TFltCallback built on the workbench's filter
 * store, in a list view with a tick box on each row. A list model reads text and tick state
 * directly from that object and writes tick changes back, refreshing the heading. Each button
 * calls one list operation and then ListChanged resets the view, the heading and the sort button.
 * Clicking a row copies that bet into the pattern panel, whose pattern drives the query. Recycle
 * passes the current result to the list and emits resultChanged only when Report accepts the
 * outcome.
 */
#include "bets/windows/flt_callback_window.h"

#include <QAbstractListModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

#include "app/workbench.h"
#include "ui/lot_ds_chip_panel.h"
#include "ui/message_box.h"

namespace velquor {

namespace {

// The removed bets, each with its tick; rows are made when shown.
class TTickedBetsModel : public QAbstractListModel {
public:
    // Keeps a reference to the list and a callback to run after every tick change.
    TTickedBetsModel(TFltCallback& list, std::function<void()> ticksChanged, QObject* parent)
        : QAbstractListModel(parent), list_(list), ticksChanged_(std::move(ticksChanged)) {}

    int rowCount(const QModelIndex& parent) const override {
        // Only the top level has rows; a valid parent gets zero. Counts beyond INT_MAX are capped
        // because Qt rows are int.
        return parent.isValid() ? 0 : static_cast<int>(std::min<size_t>(list_.Count(), INT_MAX));
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        // Text and tick are fetched from the list on each request, so the model copies no row
        // data.
        const auto row = static_cast<size_t>(index.row());
        if (role == Qt::DisplayRole) return QString::fromStdString(list_.Text(row));
        if (role == Qt::CheckStateRole) return list_.Ticked(row) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    // Only the check role is editable. The tick is written to the list, the view is told that this
    // row's check state changed, and then the callback updates the heading.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::CheckStateRole) return false;
        list_.SetTicked(static_cast<size_t>(index.row()),
                        value.toInt() == static_cast<int>(Qt::Checked));
        emit dataChanged(index, index, {Qt::CheckStateRole});
        ticksChanged_();
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Adding the user-checkable flag to the defaults is what lets the view show and toggle the
        // tick box.
        return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
    }
    // A reset with nothing in between makes attached views re-query every row after the list has
    // changed in bulk underneath the model.
    void Refresh() {
        beginResetModel();
        endResetModel();
    }

private:
    TFltCallback& list_;
    std::function<void()> ticksChanged_;
};

} // namespace

TfrmFltCallback::TfrmFltCallback(TWorkbench& workbench, QWidget* parent)
    : TfrmResultOpBase(workbench, QStringLiteral("frmFltCallback"), QStringLiteral("过滤回收"),
                       parent),
      list_(std::make_unique<TFltCallback>(*workbench.FilterStore)) {
    lblHeading_ = new QLabel(this);
    lblHeading_->setObjectName(QStringLiteral("lblHeading"));
    model_ = new TTickedBetsModel(
        *list_, [this] { lblHeading_->setText(Heading()); }, this);
    lstBets_ = new QListView(this);
    lstBets_->setObjectName(QStringLiteral("lstBets"));
    lstBets_->setModel(model_);
    // Uniform item sizes let the view skip measuring each row, which matters for a long list.
    lstBets_->setUniformItemSizes(true);
    // The list is made wide enough for about 26 digit widths.
    lstBets_->setMinimumWidth(lstBets_->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 26);
    connect(lstBets_, &QListView::clicked, this,
            [this](const QModelIndex& index) { ShowBet(index.row()); });

    fraPattern_ = new TfraLotDsChip(this);
    fraPattern_->setObjectName(QStringLiteral("fraPattern"));
    fraPattern_->ShowIssue(workbench.Db.get(), workbench.CurrentIssue);

    auto* query = AddButton("btnQuery", QStringLiteral("查询选择"));
    connect(query, &QPushButton::clicked, this, &TfrmFltCallback::QuerySelect);
    auto* clear = AddButton("btnClearTicks", QStringLiteral("清除选择"));
    connect(clear, &QPushButton::clicked, this, &TfrmFltCallback::ClearTicks);
    btnSort_ = AddButton("btnSort", QStringLiteral("排 序"));
    connect(btnSort_, &QPushButton::clicked, this, &TfrmFltCallback::SortList);
    auto* remove = AddButton("btnDelete", QStringLiteral("删 除"));
    connect(remove, &QPushButton::clicked, this, &TfrmFltCallback::DeleteTicked);
    auto* save = AddButton("btnSave", QStringLiteral("保 存"));
    connect(save, &QPushButton::clicked, this, &TfrmFltCallback::ChooseSaveFile);
    auto* recycle = AddButton("btnRecycle", QStringLiteral("回 收"));
    connect(recycle, &QPushButton::clicked, this, &TfrmFltCallback::Recycle);
    auto* close = AddButton("btnClose", QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {query, clear, btnSort_, remove, save, recycle}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblHeading_, 0, 0, 1, 2);
    grid->addWidget(lstBets_, 1, 0);
    grid->addWidget(fraPattern_, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    // Called once so the heading and the sort button match the list from the start.
    ListChanged();
}

TfrmFltCallback::~TfrmFltCallback() = default;

QString TfrmFltCallback::Heading() const {
    return QString::fromStdString(list_->Heading());
}

void TfrmFltCallback::ListChanged() {
    // model_ is stored as the base type; it holds the TTickedBetsModel created in the constructor.
    static_cast<TTickedBetsModel*>(model_)->Refresh();
    lblHeading_->setText(Heading());
    // Sorting is offered only while the list reports itself unsorted.
    btnSort_->setEnabled(!list_->Sorted());
}

void TfrmFltCallback::ShowBet(int row) {
    // Rows out of range, such as -1 from an invalid index, are ignored.
    if (row < 0 || static_cast<size_t>(row) >= list_->Count()) return;
    fraPattern_->SetPattern(QString::fromStdString(list_->Text(static_cast<size_t>(row))));
}

void TfrmFltCallback::QuerySelect() {
    list_->Query(fraPattern_->Pattern().toStdString());
    ListChanged();
}

void TfrmFltCallback::ClearTicks() {
    list_->ClearTicks();
    ListChanged();
}

void TfrmFltCallback::SortList() {
    list_->Sort();
    ListChanged();
}

void TfrmFltCallback::DeleteTicked() {
    list_->DeleteTicked();
    ListChanged();
}

bool TfrmFltCallback::SaveTo(const QString& file) {
    // Returns the list's result, and only a failure shows the warning.
    if (list_->Save(file.toStdString())) return true;
    TMessageBox::ShowWarning(this, QStringLiteral("对不起，投注结果保存失败！"));
    return false;
}

void TfrmFltCallback::ChooseSaveFile() {
    const QString file = AskSaveFile(QStringLiteral("投注结果文件(*.txt)"),
                                     QText(kDefaultRecycleFileName), QStringLiteral("txt"));
    // An empty file name is taken as no choice, and nothing is saved.
    if (!file.isEmpty()) SaveTo(file);
}

void TfrmFltCallback::Recycle() {
    // ListChanged runs before Report, so the view is current even when the operation failed;
    // resultChanged is emitted only when Report returns true.
    const TOpResult r = list_->Recycle(Current());
    ListChanged();
    if (!Report(r)) return;
    emit resultChanged();
}

} // namespace velquor
