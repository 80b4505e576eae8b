/*
 * The "合并投注" dialog: two tables show the merger's source lines and its merged bets with their
 * counts, and both read merger_ on demand through TLinesModel callbacks. Adding files, adding the
 * current result or clearing changes the sources, and SourcesChanged then refreshes the source
 * table and resizes the count bounds. Merge runs the merger's Count with progress, installs the
 * list with SetMerged and refreshes the merged table, whose header clicks sort it in alternating
 * orders kept in nextDescending_. ReturnToResult hands the bounds to the merger, and when Report
 * returns true it emits resultChanged and closes the dialog.
 */
#include "bets/windows/all_in_one_window.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "app/workbench.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

namespace velquor {

namespace {

// Lists of up to millions of rows: every cell is made when it is shown.
class TLinesModel : public QAbstractTableModel {
public:
    using TCell = std::function<QVariant(int row, int column)>;
    // The model keeps no copy of the data: rows and cell are asked each time the view needs a
    // count or a cell, so Refresh must follow every change to what they read.
    TLinesModel(QStringList headers, std::function<int()> rows, TCell cell, QObject* parent)
        : QAbstractTableModel(parent), headers_(std::move(headers)), rows_(std::move(rows)),
          cell_(std::move(cell)) {}

    // Only the root has rows, as in any flat table model; a valid parent would be a cell, which
    // has no children.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : rows_();
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(headers_.size());
    }
    // Only display text is supplied; every other role gets an empty value.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        return cell_(index.row(), index.column());
    }
    // Only the top header has titles, one per entry of headers_; the side header is hidden by
    // LinesView anyway.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= headers_.size())
            return {};
        return headers_[section];
    }
    // A full reset rather than row inserts or removals, since the callbacks' size can change in
    // any way; the view then asks again for rowCount and for every visible cell.
    void Refresh() {
        beginResetModel();
        endResetModel();
    }

private:
    QStringList headers_;
    std::function<int()> rows_;
    TCell cell_;
};

// Rows are selected whole and never edited. A fixed row height taken from the font lets the view
// skip measuring each of a very large number of rows.
QTableView* LinesView(QWidget* parent, const char* name, QAbstractTableModel* model) {
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

// A column wide enough for its heading and for the given text.
int ColumnWidthFor(const QTableView* view, int column, const QString& widest) {
    // the cell's own margins as the style draws them
    const int margin =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    // The header's own size hint wins when it is wider than the text plus the cell margins and an
    // 8-pixel allowance.
    return std::max(view->horizontalHeader()->sectionSizeHint(column),
                    view->fontMetrics().horizontalAdvance(widest) + margin + 8);
}

// The whole view without a sideways scroll bar: its columns, frame and
// upright scroll bar.
int ViewWidthFor(const QTableView* view) {
    // The frame counts on both sides, and the upright scroll bar's width is reserved whether or
    // not it is showing.
    int width = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < view->model()->columnCount(); ++c) width += view->columnWidth(c);
    return width;
}

// Qt models count rows in int, so larger sizes are capped at INT_MAX instead of wrapping to a
// negative count.
int ClampRows(size_t n) {
    return static_cast<int>(std::min<size_t>(n, INT_MAX));
}

} // namespace

TfrmAllInOne::TfrmAllInOne(TWorkbench& workbench, QWidget* parent)
    : TfrmResultOpBase(workbench, QStringLiteral("frmAllInOne"), QStringLiteral("合并投注"),
                       parent) {
    auto* sources = new TLinesModel(
        {QStringLiteral("注号"), QStringLiteral("投注号码")},
        [this] { return ClampRows(merger_.Sources().size()); },
        [this](int row, int column) -> QVariant {
            // The first column numbers the lines from 1.
            if (column == 0) return row + 1;
            return QString::fromStdString(merger_.SourceText(static_cast<size_t>(row)));
        },
        this);
    auto* merged = new TLinesModel(
        {QStringLiteral("投注号码"), QStringLiteral("计数")},
        [this] { return ClampRows(merger_.Merged().size()); },
        [this](int row, int column) -> QVariant {
            // The row is within Merged() because the row count comes from its size and the list is
            // replaced only before a Refresh.
            const auto& bet = merger_.Merged()[static_cast<size_t>(row)];
            if (column == 0) return QString::fromStdString(IndexText(bet.Index));
            return bet.Count;
        },
        this);
    sourceModel_ = sources;
    mergedModel_ = merged;
    tblSource_ = LinesView(this, "tblSource", sourceModel_);
    tblMerged_ = LinesView(this, "tblMerged", mergedModel_);
    // Only the merged list sorts: its header clicks go to SortMergedBy.
    tblMerged_->horizontalHeader()->setSectionsClickable(true);
    connect(tblMerged_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmAllInOne::SortMergedBy);

    auto* add = AddButton("btnAdd", QStringLiteral("添加"));
    connect(add, &QPushButton::clicked, this, &TfrmAllInOne::ChooseFiles);
    auto* addResult = AddButton("btnAddResult", QStringLiteral("投注结果"));
    connect(addResult, &QPushButton::clicked, this, &TfrmAllInOne::AddCurrentResult);
    auto* clear = AddButton("btnClear", QStringLiteral("清除"));
    connect(clear, &QPushButton::clicked, this, &TfrmAllInOne::ClearSources);
    auto* save = AddButton("btnSave", QStringLiteral("保存"));
    connect(save, &QPushButton::clicked, this, &TfrmAllInOne::ChooseSaveFile);
    auto* merge = AddButton("btnMerge", QStringLiteral("合并投注 >>"));
    connect(merge, &QPushButton::clicked, this, &TfrmAllInOne::Merge);

    spnMin_ = new QSpinBox(this);
    spnMin_->setObjectName(QStringLiteral("spnMin"));
    spnMax_ = new QSpinBox(this);
    spnMax_->setObjectName(QStringLiteral("spnMax"));
    // A bet occurs at most once per line, so the count never exceeds the lines.
    for (QSpinBox* spin : {spnMin_, spnMax_}) spin->setRange(0, 1);
    // With no sources the bounds are 1..1; SourcesChanged widens both maxima to the number of
    // source lines.
    spnMin_->setValue(1);
    spnMax_->setValue(1);
    auto* giveBack = AddButton("btnReturn", QStringLiteral("返回投注 >>"));
    connect(giveBack, &QPushButton::clicked, this, &TfrmAllInOne::ReturnToResult);
    auto* close = AddButton("btnClose", QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* sourceButtons = new QHBoxLayout;
    for (QPushButton* b : {add, addResult, clear, save}) sourceButtons->addWidget(b);
    auto* bounds = new QHBoxLayout;
    bounds->addWidget(spnMin_);
    bounds->addWidget(new QLabel(QStringLiteral("≤计数≤"), this));
    bounds->addWidget(spnMax_);
    bounds->addWidget(giveBack);
    bounds->addWidget(close);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("投注结果："), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("合并结果："), this), 0, 2);
    grid->addWidget(tblSource_, 1, 0);
    grid->addWidget(merge, 1, 1, Qt::AlignCenter);
    grid->addWidget(tblMerged_, 1, 2);
    grid->addLayout(sourceButtons, 2, 0);
    grid->addLayout(bounds, 2, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);

    // A 14-match bet in full beside its count; the source lines take the rest.
    const QString widestBet(kMatches, QLatin1Char('0'));
    // Stretching is turned off so the two fixed column widths hold exactly and the view's fixed
    // width below matches their sum.
    tblMerged_->horizontalHeader()->setStretchLastSection(false);
    tblMerged_->setColumnWidth(0, ColumnWidthFor(tblMerged_, 0, widestBet));
    tblMerged_->setColumnWidth(1, ColumnWidthFor(tblMerged_, 1, QStringLiteral("0000000")));
    // The merged table keeps this width and never needs a sideways scroll bar; the stretching grid
    // column 0 takes any extra room.
    tblMerged_->setFixedWidth(ViewWidthFor(tblMerged_));
    tblSource_->setColumnWidth(0, ColumnWidthFor(tblSource_, 0, QStringLiteral("0000000")));
    // Row-number column, one full bet, frame and scroll bar: the narrowest the source table may
    // get.
    tblSource_->setMinimumWidth(
        tblSource_->columnWidth(0) + ColumnWidthFor(tblSource_, 1, widestBet) +
        2 * tblSource_->frameWidth() + tblSource_->verticalScrollBar()->sizeHint().width());
    resize(sizeHint().expandedTo(QSize(760, 480)));
}

TfrmAllInOne::~TfrmAllInOne() = default;

// Called after every change to the sources, successful or not.
void TfrmAllInOne::SourcesChanged() {
    static_cast<TLinesModel*>(sourceModel_)->Refresh();
    // An upper bound at the top follows it: "all counts".
    const bool top = spnMax_->value() == spnMax_->maximum();
    // At least 1, so the bounds never shrink to 0..0. Example: with one line and the upper bound
    // at 1 (its top), adding files up to 3 lines moves it to 3; an upper bound of 4 out of 5 drops
    // to 2 when the lines fall to 2, because setMaximum clamps the value.
    const int lines = std::max(1, ClampRows(merger_.Sources().size()));
    spnMin_->setMaximum(lines);
    spnMax_->setMaximum(lines);
    if (top) spnMax_->setValue(lines);
}

// The wait cursor is lifted while a warning shows and set again afterwards, so the single restore
// after the loop still balances it. Files before the refused one stay added.
bool TfrmAllInOne::AddFiles(const QStringList& files) {
    bool all = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const QString& file : files) {
        std::string message;
        if (!merger_.AddFile(file.toStdString(), message)) {
            QApplication::restoreOverrideCursor();
            TMessageBox::ShowWarning(this, QString::fromStdString(message));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            all = false;
            break;
        }
    }
    QApplication::restoreOverrideCursor();
    SourcesChanged();
    return all;
}

void TfrmAllInOne::ChooseFiles() {
    // Three filters: text and .zsf result files, and .zsm media files.
    const QStringList files = TFileDialog::OpenFiles(this, QString(), UserFolder(),
                                                     {QStringLiteral("投注结果文件(*.txt)"),
                                                      QStringLiteral("投注结果文件(*.zsf)"),
                                                      QStringLiteral("超级媒体文件(*.zsm)")});
    if (!files.isEmpty()) AddFiles(files);
}

void TfrmAllInOne::AddCurrentResult() {
    // The sources are refreshed even when Report shows a failure.
    Report(merger_.AddCurrent(Current()));
    SourcesChanged();
}

void TfrmAllInOne::ClearSources() {
    merger_.ClearSources();
    SourcesChanged();
}

bool TfrmAllInOne::SaveSourcesTo(const QString& file) {
    // On failure a warning is shown and false is returned.
    if (merger_.SaveSources(file.toStdString())) return true;
    TMessageBox::ShowWarning(this, QStringLiteral("对不起，投注结果保存失败！"));
    return false;
}

void TfrmAllInOne::ChooseSaveFile() {
    // An empty name means the save dialog was cancelled.
    const QString file = AskSaveFile(QStringLiteral("文本文件(*.txt);;所有文件(*.*)"), QString(),
                                     QStringLiteral("txt"));
    if (!file.isEmpty()) SaveSourcesTo(file);
}

void TfrmAllInOne::Merge() {
    std::vector<TAllInOne::TMergedBet> merged;
    // Count fills a local vector, so the list the merged model reads is untouched until counting
    // ends; on failure or cancellation Report returns false and the old list stays shown.
    const TOpResult r = Run([&](TProgress* progress) { return merger_.Count(progress, merged); });
    if (!Report(r)) return;
    merger_.SetMerged(std::move(merged)); // the list shown changes on this thread only
    // A fresh list: the first click on bets sorts descending, the first click on counts ascending.
    nextDescending_ = {true, false};
    static_cast<TLinesModel*>(mergedModel_)->Refresh();
}

// Columns outside 0..1 are ignored. Example: from {true, false}, a click on counts sorts ascending
// and leaves {false, true}; a second click sorts descending and leaves {false, false}; a click on
// bets then sorts ascending and leaves {true, false}.
void TfrmAllInOne::SortMergedBy(int column) {
    if (column < 0 || column > 1) return;
    merger_.SortMerged(column == 0 ? TAllInOne::TSortKey::Bet : TAllInOne::TSortKey::Count,
                       nextDescending_[column]);
    nextDescending_[column] = !nextDescending_[column];
    nextDescending_[1 - column] = false; // the other column starts over
    static_cast<TLinesModel*>(mergedModel_)->Refresh();
}

void TfrmAllInOne::ReturnToResult() {
    // On failure Report returns false and the dialog stays open; otherwise listeners hear that the
    // current result changed before accept closes it.
    const TOpResult r = merger_.ReturnTo(Current(), spnMin_->value(), spnMax_->value());
    if (!Report(r)) return;
    emit resultChanged();
    accept();
}

} // namespace velquor
