#include "filters/windows/flt_assistant_window.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

#include "app/workbench.h"
#include "core/str_util.h"
#include "data/lot_issue.h"
#include "filters/filter.h"
#include "filters/filter_factory_base.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

constexpr char kStatSection[] = "LotStat";
constexpr char kDefaultIssuesKey[] = "DefaultIssues";
constexpr int kDefaultIssues = 30;
// Issue labels beyond this many would crowd each other out; every n-th is shown.
constexpr int kMostIssueLabels = 15;
// Ticks on a value axis, at most.
constexpr int kMostTicks = 10;

// Values and counts are whole numbers: the axis runs from a whole step at or
// below lo (0 at most) to one at or above hi, labelled at every step.
void WholeNumberAxis(QValueAxis* axis, int64_t lo, int64_t hi) {
    lo = std::min<int64_t>(lo, 0);
    hi = std::max(hi, lo + 1);
    int64_t step = 1;
    for (int64_t scale = 1; (hi - lo + step - 1) / step > kMostTicks; scale *= 10) {
        for (const int64_t m : {1, 2, 5}) {
            step = m * scale;
            if ((hi - lo + step - 1) / step <= kMostTicks) break;
        }
    }
    const auto floorTo = [step](int64_t v) {
        return v >= 0 ? v / step * step : -((-v + step - 1) / step * step);
    };
    const int64_t from = floorTo(lo);
    const int64_t to = -floorTo(-hi);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(static_cast<qreal>(step));
    axis->setMinorTickCount(0);
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setRange(static_cast<qreal>(from), static_cast<qreal>(to));
}

// The wait cursor for as long as it lives.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

QComboBox* IssueBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumContentsLength(9);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMaxVisibleItems(20);
    return box;
}

QToolButton* ViewButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

QLineEdit* ReadOnlyField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

QTableWidget* Grid(QWidget* parent, const char* name, const QStringList& headings) {
    auto* grid = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(headings);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

bool HaveDatabase(TWorkbench& workbench, QWidget* parent) {
    if (workbench.Db && workbench.Db->IsOpen()) return true;
    TMessageBox::ShowWarning(parent, FromUtf8(kMsgAssistantNoDatabase));
    return false;
}

QString Confirmed(TfrmFltAssistantBase& window) {
    window.Query();
    return window.exec() == QDialog::Accepted ? window.Proposal() : QString();
}

} // namespace

// ---- the frame ----------------------------------------------------------------

TfrmFltAssistantBase::TfrmFltAssistantBase(TWorkbench& workbench, QWidget* parent,
                                           const QString& name, const QString& caption,
                                           const QString& itemText, int help)
    : TfrmDataBase(workbench, parent, name, kMsgAssistantNoDatabase), help_(help) {
    setWindowTitle(caption);

    // The range and the views.
    cbxIssueMin_ = IssueBox(this, "cbxIssueMin");
    cbxIssueMax_ = IssueBox(this, "cbxIssueMax");
    auto* refresh = NewButton(this, "btnRefresh", QStringLiteral("刷新"), false);
    connect(refresh, &QPushButton::clicked, this, &TfrmFltAssistantBase::Query);
    auto* trend = ViewButton(this, "btnTrend", QStringLiteral("走势图"));
    auto* histogram = ViewButton(this, "btnHistogram", QStringLiteral("直方图"));
    auto* table = ViewButton(this, "btnTable", QStringLiteral("统计表"));
    views_ = new QButtonGroup(this);
    views_->setExclusive(true);
    views_->addButton(trend, static_cast<int>(TView::Trend));
    views_->addButton(histogram, static_cast<int>(TView::Histogram));
    views_->addButton(table, static_cast<int>(TView::Table));
    trend->setChecked(true);
    connect(views_, &QButtonGroup::idClicked, this, [this] { Query(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("统计范围： 从"), this));
    top->addWidget(cbxIssueMin_);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(cbxIssueMax_);
    top->addWidget(new QLabel(QStringLiteral("期"), this));
    top->addWidget(refresh);
    top->addSpacing(12);
    top->addWidget(trend);
    top->addWidget(histogram);
    top->addWidget(table);
    top->addStretch(1);

    // The chart and the table share one place.
    chtStat_ = new QChartView(new QChart, this);
    chtStat_->setObjectName(QStringLiteral("chtStat"));
    chtStat_->setRenderHint(QPainter::Antialiasing);
    chtStat_->chart()->legend()->hide();
    grdStat_ = Grid(this, "grdStat", {});
    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("stkView"));
    stack_->addWidget(chtStat_);
    stack_->addWidget(grdStat_);

    grdIssue_ =
        Grid(this, "grdIssue",
             {QStringLiteral("期号"), QStringLiteral("开奖结果"), QStringLiteral("一等奖")});
    const QFontMetrics fm = grdIssue_->fontMetrics();
    grdIssue_->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("20040010")) + 16);
    grdIssue_->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("33333333333333")) + 16);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(stack_);
    splitter->addWidget(grdIssue_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    // The item, the proposal and the answer.
    edtFltSet_ = ReadOnlyField(this, "edtFltSet");
    edtFltSet_->setText(itemText);
    edtFltCon_ = ReadOnlyField(this, "edtFltCon");
    auto* ok = NewButton(this, "btnOk", QStringLiteral("返回设置"));
    connect(ok, &QPushButton::clicked, this, [this] {
        if (!edtFltCon_->text().isEmpty()) {
            accept();
            return;
        }
        // Nothing to hand back, so nothing goes into the caller's settings.
        if (ran_) TMessageBox::ShowWarning(this, FromUtf8(kMsgAssistantNoValues));
        reject();
    });
    auto* cancel = NewButton(this, "btnCancel", QStringLiteral("取消"), false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("过滤项目："), this));
    bottom->addWidget(edtFltSet_, 2);
    bottom->addWidget(new QLabel(QStringLiteral("统计结果："), this));
    bottom->addWidget(edtFltCon_, 1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    FillIssueBoxes();
    RestoreSize(QSize(900, 560));
}

void TfrmFltAssistantBase::FillIssueBoxes() {
    if (!db_) return;
    const std::string list = TLotIssue(*db_).GetIssueList(true);
    QStringList issues;
    for (const auto& line : SplitAt(list, '\n')) {
        const std::string issue = Trim(line);
        if (!issue.empty()) issues << FromUtf8(issue);
    }
    cbxIssueMin_->addItems(issues);
    cbxIssueMax_->addItems(issues);
    if (issues.isEmpty()) return;
    const int current =
        static_cast<int>(std::max<qsizetype>(0, issues.indexOf(FromUtf8(workbench_.CurrentIssue))));
    const int count = std::max(
        1, workbench_.Config->ReadInteger(kStatSection, kDefaultIssuesKey, kDefaultIssues));
    cbxIssueMax_->setCurrentIndex(current);
    cbxIssueMin_->setCurrentIndex(
        static_cast<int>(std::min<qsizetype>(current + count - 1, issues.size() - 1)));
}

TfrmFltAssistantBase::TView TfrmFltAssistantBase::View() const {
    return static_cast<TView>(views_->checkedId());
}

void TfrmFltAssistantBase::SetView(TView view) {
    views_->button(static_cast<int>(view))->setChecked(true);
}

QString TfrmFltAssistantBase::Proposal() const {
    return edtFltCon_->text();
}

void TfrmFltAssistantBase::Query() {
    const std::string lower = ToUtf8(cbxIssueMin_->currentText());
    const std::string upper = ToUtf8(cbxIssueMax_->currentText());
    run_ = TAssistantRun{};
    ran_ = db_ && CanRun();
    if (ran_) {
        TWaitCursor wait;
        run_ = RunItem(lower, upper);
        Draw();
    }
    FillIssueGrid(lower, upper);
    edtFltCon_->setText(FromUtf8(run_.RangeText));
}

void TfrmFltAssistantBase::Draw() {
    QChart* chart = chtStat_->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    switch (View()) {
    case TView::Trend:
        DrawTrend();
        break;
    case TView::Histogram:
        DrawHistogram();
        break;
    case TView::Table:
        DrawTable();
        break;
    }
}

void TfrmFltAssistantBase::DrawTrend() {
    QChart* chart = chtStat_->chart();
    chart->setTitle(ChartTitle(TView::Trend));
    auto* series = new QLineSeries;
    series->setObjectName(QStringLiteral("serLine"));
    series->setPointsVisible(true);
    QStringList labels;
    for (size_t i = 0; i < run_.Values.size(); ++i) {
        series->append(static_cast<qreal>(i), run_.Values[i].Value);
        labels << FromUtf8(run_.Values[i].Issue);
    }
    chart->addSeries(series);
    // One point per issue; the issue labels stand upright, every n-th of them
    // when there are too many to read side by side.
    auto* x = new QCategoryAxis;
    x->setObjectName(QStringLiteral("axsIssue"));
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setLabelsAngle(-90);
    const int count = static_cast<int>(labels.size());
    const int every = std::max(1, (count + kMostIssueLabels - 1) / kMostIssueLabels);
    x->setStartValue(-0.5);
    for (int i = 0; i < count; i += every) x->append(labels[i], i);
    x->setRange(-0.5, std::max(count, 1) - 0.5);
    auto* y = new QValueAxis;
    y->setObjectName(QStringLiteral("axsValue"));
    if (run_.Values.empty())
        WholeNumberAxis(y, 0, 1);
    else
        WholeNumberAxis(y, run_.MinValue / kAssistantFixedOne, run_.MaxValue / kAssistantFixedOne);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    stack_->setCurrentWidget(chtStat_);
}

void TfrmFltAssistantBase::DrawHistogram() {
    QChart* chart = chtStat_->chart();
    chart->setTitle(ChartTitle(TView::Histogram));
    const auto [lo, hi] = HistogramRange();
    auto* bars = new QBarSet(title_);
    bars->setObjectName(QStringLiteral("setBars"));
    QStringList labels;
    int32_t highest = 0;
    for (const auto& [value, count] : run_.Histogram(lo, hi)) {
        bars->append(count);
        labels << QString::number(value);
        highest = std::max(highest, count);
    }
    auto* series = new QBarSeries;
    series->setObjectName(QStringLiteral("serBar"));
    series->append(bars);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    auto* y = new QValueAxis;
    y->setObjectName(QStringLiteral("axsCount"));
    WholeNumberAxis(y, 0, highest);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    stack_->setCurrentWidget(chtStat_);
}

void TfrmFltAssistantBase::DrawTable() {
    grdStat_->clear();
    grdStat_->setColumnCount(3);
    grdStat_->setHorizontalHeaderLabels(
        {QStringLiteral("期号"), QStringLiteral("开奖结果"), title_});
    const int rows = static_cast<int>(run_.Values.size());
    grdStat_->setRowCount(rows + 1);
    const Qt::Alignment centre = Qt::AlignCenter;
    for (int r = 0; r < rows; ++r) {
        const TIssueVal& v = run_.Values[static_cast<size_t>(r)];
        grdStat_->setItem(r, 0, ReadOnlyCell(FromUtf8(v.Issue), centre));
        grdStat_->setItem(r, 1, ReadOnlyCell(FromUtf8(v.Result), centre));
        QTableWidgetItem* value = ReadOnlyCell(QString::number(v.Value), centre);
        value->setForeground(QColor(0xFF, 0, 0));
        grdStat_->setItem(r, 2, value);
    }
    QTableWidgetItem* total = ReadOnlyCell(QStringLiteral("合计"), centre);
    QFont bold = total->font();
    bold.setBold(true);
    total->setFont(bold);
    grdStat_->setItem(rows, 0, total);
    QTableWidgetItem* summary = ReadOnlyCell(FromUtf8(run_.SummaryText()));
    summary->setForeground(QColor(0, 0, 0x80));
    grdStat_->setItem(rows, 1, summary);
    grdStat_->setSpan(rows, 1, 1, 2);
    grdStat_->resizeColumnToContents(0);
    grdStat_->resizeColumnToContents(1);
    stack_->setCurrentWidget(grdStat_);
}

void TfrmFltAssistantBase::FillIssueGrid(const std::string& lower, const std::string& upper) {
    grdIssue_->setRowCount(0);
    if (!db_) return;
    const auto rows = TFltErrAssistant::IssueRows(*db_, lower, upper);
    grdIssue_->setRowCount(static_cast<int>(rows.size()));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<size_t>(r)];
        grdIssue_->setItem(r, 0, ReadOnlyCell(FromUtf8(row.LotIssue)));
        grdIssue_->setItem(r, 1, ReadOnlyCell(FromUtf8(row.Result)));
        grdIssue_->setItem(r, 2, ReadOnlyCell(QString::number(row.Bonus1), right));
    }
}

// ---- the tolerance assistant ---------------------------------------------------------

TfrmFltErrAssistant::TfrmFltErrAssistant(TWorkbench& workbench, TFilter& filter,
                                         const QString& name, int help, QWidget* parent)
    : TfrmFltAssistantBase(workbench, parent, QStringLiteral("frmFltErrAssistant"),
                           QStringLiteral("容错助手"), name + QStringLiteral(" 历史容错统计"),
                           help),
      filter_(&filter) {
    title_ = name;
}

TfrmFltErrAssistant::TfrmFltErrAssistant(TWorkbench& workbench, TFilterFactoryBase& scheme,
                                         QWidget* parent)
    : TfrmFltAssistantBase(workbench, parent, QStringLiteral("frmFltErrAssistant"),
                           QStringLiteral("容错助手"), QStringLiteral("总容错 历史总容错统计"),
                           kTotalErrAssistantHelp),
      scheme_(&scheme) {
    title_ = QStringLiteral("总容错");
}

TAssistantRun TfrmFltErrAssistant::RunItem(const std::string& lower, const std::string& upper) {
    return filter_ ? TFltErrAssistant::RunFilter(*db_, lower, upper, *filter_)
                   : TFltErrAssistant::RunScheme(*db_, lower, upper, *scheme_);
}

QString TfrmFltErrAssistant::ChartTitle(TView view) const {
    return title_ +
           (view == TView::Histogram ? QStringLiteral(" 容错分布") : QStringLiteral(" 容错走势"));
}

// ---- the filter assistant ---------------------------------------------------------------

TfrmFltAssistant::TfrmFltAssistant(TWorkbench& workbench, const QString& filterName,
                                   const QString& key, int help, QWidget* parent)
    : TfrmFltAssistantBase(workbench, parent, QStringLiteral("frmFltAssistant"),
                           QStringLiteral("过滤助手"),
                           FromUtf8(TFltAssistant::Title(ToUtf8(filterName), ToUtf8(key))), help),
      filterName_(ToUtf8(filterName)), key_(ToUtf8(key)) {
    title_ = FromUtf8(TFltAssistant::Title(filterName_, key_));
}

bool TfrmFltAssistant::CanRun() {
    if (TLotFunc::NameToId(TrimView(filterName_)) >= 0) return true;
    TMessageBox::ShowWarning(this, FromUtf8(kMsgNoStatItem));
    return false;
}

TAssistantRun TfrmFltAssistant::RunItem(const std::string& lower, const std::string& upper) {
    return TFltAssistant::Run(*db_, filterName_, key_, lower, upper);
}

QString TfrmFltAssistant::ChartTitle(TView) const {
    return title_;
}

// ---- for the callers --------------------------------------------------------------------

QString ShowFilterErrAssistant(TWorkbench& workbench, TFilter& filter, const QString& name,
                               int help, QWidget* parent) {
    if (!HaveDatabase(workbench, parent)) return {};
    TfrmFltErrAssistant window(workbench, filter, name, help, parent);
    return Confirmed(window);
}

QString ShowTotalErrAssistant(TWorkbench& workbench, TFilterFactoryBase& scheme, QWidget* parent) {
    if (!HaveDatabase(workbench, parent)) return {};
    TfrmFltErrAssistant window(workbench, scheme, parent);
    return Confirmed(window);
}

QString ExecuteFilterAssistant(TWorkbench& workbench, const QString& name, const QString& key,
                               int help, QWidget* parent) {
    if (!HaveDatabase(workbench, parent)) return {};
    TfrmFltAssistant window(workbench, name, key, help, parent);
    return Confirmed(window);
}

} // namespace velquor
