/*
 * Builds and drives the 28-bet validation dialog: three tab pages hold the standard per-distance
 * count ranges, a list of grouped conditions with its editor, and the fast first/second-prize
 * range with a statistics view. StartValidation reads the page shown into plain value objects on
 * the GUI thread and only then passes them to Run, so the worker touches no widget; a done outcome
 * emits resultChanged. The standard page's controls are restored from the last input when the
 * dialog is built and saved whenever it closes through done. Grouped conditions live only as text
 * items in the list and are parsed back when validating or saving.
 */
#include "bets/windows/validate26_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <climits>

#include "app/workbench.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

namespace velquor {

namespace {

// The range is set before the value, so the value is clamped into 0..max; e.g. Spin(page, name, 5,
// 7) shows 5.
QSpinBox* Spin(QWidget* parent, const QString& name, int max, int value) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, max);
    spin->setValue(value);
    return spin;
}

QCheckBox* Check(QWidget* parent, const QString& name, const QString& caption) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    return check;
}

// Counts of bets a given number of matches away reach far beyond 28.
constexpr int kShotMax = kSpaceSize;
// Split at ";;" by both the save and open buttons into a list of two filters.
const QString kConditionFilter = QStringLiteral("校验条件文件(*.txt);;所有文件(*.*)");

} // namespace

TfrmValidate26::TfrmValidate26(TWorkbench& workbench, QWidget* parent)
    : TfrmResultOpBase(workbench, QStringLiteral("frmValidate26"), QStringLiteral("28注校验选注"),
                       parent) {
    pgcValidate_ = new QTabWidget(this);
    pgcValidate_->setObjectName(QStringLiteral("pgcValidate"));
    pgcValidate_->addTab(BuildStandardPage(), QStringLiteral("标准28注校验选注"));
    pgcValidate_->addTab(BuildGroupPage(), QStringLiteral("分组28注校验选注"));
    pgcValidate_->addTab(BuildFastPage(), QStringLiteral("快速28注校验选注"));

    auto* start = AddButton("btnStart", QStringLiteral("开始校验选注"));
    connect(start, &QPushButton::clicked, this, &TfrmValidate26::StartValidation);
    auto* close = AddButton("btnClose", QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcValidate_);
    layout->addLayout(buttons);
    // Runs after the standard page was filled with TStandardValidation defaults, so whatever it
    // restores replaces those defaults.
    RestoreStandard();
}

QWidget* TfrmValidate26::BuildStandardPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const TStandardValidation defaults = TStandardValidation::Defaults();
    // Rows cover 1 to kMatches-1 matched games, with k-1 indexing both Shots and the arrays; e.g.
    // k=1 is row 0 with chkShot1, edtShot1a and edtShot1b.
    for (int k = 1; k < kMatches; ++k) {
        const auto& shot = defaults.Shots[k - 1];
        chkShot_[k - 1] = Check(page, QStringLiteral("chkShot%1").arg(k),
                                QStringLiteral("匹配 %1 场的投注结果个数：").arg(k, 2));
        chkShot_[k - 1]->setChecked(shot.On);
        edtShotA_[k - 1] = Spin(page, QStringLiteral("edtShot%1a").arg(k), kShotMax, shot.Min);
        edtShotB_[k - 1] = Spin(page, QStringLiteral("edtShot%1b").arg(k), kShotMax, shot.Max);
        grid->addWidget(chkShot_[k - 1], k - 1, 0);
        grid->addWidget(edtShotA_[k - 1], k - 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("至"), page), k - 1, 2);
        grid->addWidget(edtShotB_[k - 1], k - 1, 3);
    }
    chkCanErr_ = Check(page, QStringLiteral("chkCanErr"), QStringLiteral("容错："));
    // The tolerance counts unmet conditions, at most kMatches-1, one per standard row.
    edtCanErrMin_ = Spin(page, QStringLiteral("edtCanErrMin"), kMatches - 1, 0);
    edtCanErrMax_ = Spin(page, QStringLiteral("edtCanErrMax"), kMatches - 1, 1);
    // The last shot row is kMatches-2, so row kMatches-1 stays empty between the shot rows and the
    // tolerance row.
    grid->addWidget(chkCanErr_, kMatches, 0);
    grid->addWidget(edtCanErrMin_, kMatches, 1);
    grid->addWidget(new QLabel(QStringLiteral("≤不符合条件数≤"), page), kMatches, 2);
    grid->addWidget(edtCanErrMax_, kMatches, 3);
    grid->setColumnStretch(4, 1);
    return page;
}

QWidget* TfrmValidate26::BuildGroupPage() {
    auto* page = new QWidget;
    lstCondition_ = new QListWidget(page);
    lstCondition_->setObjectName(QStringLiteral("lstCondition"));
    // Extended selection lets DeleteCondition remove several conditions at once.
    lstCondition_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* editor = new QGroupBox(QStringLiteral("校验条件"), page);
    auto* matches = new QGridLayout;
    for (int m = 0; m < kMatches; ++m) {
        chkMatch_[m] =
            Check(editor, QStringLiteral("chkMatch%1").arg(m + 1), QString::number(m + 1));
        // Seven check boxes per row: match index m goes to row m/7, column m%7; e.g. index 9
        // (caption 10) sits at row 1, column 2.
        matches->addWidget(chkMatch_[m], m / 7, m % 7);
    }
    edtGroupMin_ = Spin(editor, QStringLiteral("edtGroupMin"), kNeighbours, 20);
    edtGroupMax_ = Spin(editor, QStringLiteral("edtGroupMax"), kNeighbours, 28);
    auto* bounds = new QHBoxLayout;
    bounds->addWidget(edtGroupMin_);
    bounds->addWidget(new QLabel(QStringLiteral("≤注数范围≤"), editor));
    bounds->addWidget(edtGroupMax_);
    bounds->addStretch();
    auto* add = AddButton("btnCondAdd", QStringLiteral("添加"));
    connect(add, &QPushButton::clicked, this, &TfrmValidate26::AddCondition);
    auto* remove = AddButton("btnCondDelete", QStringLiteral("删除"));
    connect(remove, &QPushButton::clicked, this, &TfrmValidate26::DeleteCondition);
    auto* clear = AddButton("btnCondClear", QStringLiteral("清空"));
    connect(clear, &QPushButton::clicked, this, &TfrmValidate26::ClearConditions);
    auto* save = AddButton("btnCondSave", QStringLiteral("保存"));
    // AskSaveFile adds ".txt" to a bare name and asks before overwriting; an empty name means the
    // user cancelled.
    connect(save, &QPushButton::clicked, this, [this] {
        const QString file = AskSaveFile(kConditionFilter, QString(), QStringLiteral("txt"));
        if (!file.isEmpty()) SaveConditionsTo(file);
    });
    auto* load = AddButton("btnCondLoad", QStringLiteral("调出"));
    connect(load, &QPushButton::clicked, this, [this] {
        const QString file = TFileDialog::Open(this, QString(), UserFolder(),
                                               kConditionFilter.split(QStringLiteral(";;")));
        if (!file.isEmpty()) LoadConditionsFrom(file);
    });
    auto* editButtons = new QHBoxLayout;
    for (QPushButton* b : {add, remove, clear, save, load}) editButtons->addWidget(b);
    auto* editorLayout = new QVBoxLayout(editor);
    editorLayout->addLayout(matches);
    editorLayout->addLayout(bounds);
    editorLayout->addLayout(editButtons);

    chkGroupCanErr_ = Check(page, QStringLiteral("chkGroupCanErr"), QStringLiteral("容错："));
    // Bounded by INT_MAX rather than by any fixed count, since the number of group conditions is
    // set by the list.
    edtGroupCanErrMin_ = Spin(page, QStringLiteral("edtGroupCanErrMin"), INT_MAX, 0);
    edtGroupCanErrMax_ = Spin(page, QStringLiteral("edtGroupCanErrMax"), INT_MAX, 1);
    auto* tolerance = new QHBoxLayout;
    tolerance->addWidget(chkGroupCanErr_);
    tolerance->addWidget(edtGroupCanErrMin_);
    tolerance->addWidget(new QLabel(QStringLiteral("≤不符合条件数≤"), page));
    tolerance->addWidget(edtGroupCanErrMax_);
    tolerance->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lstCondition_, 1);
    layout->addWidget(editor);
    layout->addLayout(tolerance);
    return page;
}

QWidget* TfrmValidate26::BuildFastPage() {
    auto* page = new QWidget;
    auto* text = new QLabel(QStringLiteral("在全部投注结果中，如果存在一等奖注（猜中全部场次），"
                                           "则其对应的二等奖注（猜错一场）个数范围为："),
                            page);
    text->setWordWrap(true);
    edtFastMin_ = Spin(page, QStringLiteral("edtFastMin"), kNeighbours, 0);
    // The defaults span the whole range, 0 to kNeighbours.
    edtFastMax_ = Spin(page, QStringLiteral("edtFastMax"), kNeighbours, kNeighbours);
    auto* stat = AddButton("btnStat", QStringLiteral("结果统计"));
    connect(stat, &QPushButton::clicked, this, &TfrmValidate26::ShowStatistics);
    auto* bounds = new QHBoxLayout;
    bounds->addWidget(edtFastMin_);
    bounds->addWidget(new QLabel(QStringLiteral("至"), page));
    bounds->addWidget(edtFastMax_);
    bounds->addStretch();
    bounds->addWidget(stat);
    webStat_ = new QTextBrowser(page);
    webStat_->setObjectName(QStringLiteral("webStat"));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text);
    layout->addLayout(bounds);
    layout->addWidget(webStat_, 1);
    return page;
}

// Each row gives check box, low, high in that order; SaveStandard and RestoreStandard both use
// this list, so they stay aligned. The tolerance controls are not in it and so are not remembered.
std::vector<QWidget*> TfrmValidate26::StandardControls() const {
    std::vector<QWidget*> controls;
    for (int i = 0; i < kMatches - 1; ++i) {
        controls.push_back(chkShot_[i]);
        controls.push_back(edtShotA_[i]);
        controls.push_back(edtShotB_[i]);
    }
    return controls;
}

void TfrmValidate26::SaveStandard() const {
    LastInput().Save(StandardControls());
}

void TfrmValidate26::RestoreStandard() {
    LastInput().Restore(StandardControls());
}

// QDialog's accept and reject both end in done, so the standard page is saved however the dialog
// closes, including the Close button.
void TfrmValidate26::done(int result) {
    SaveStandard();
    TfrmResultOpBase::done(result);
}

TStandardValidation TfrmValidate26::StandardSettings() const {
    TStandardValidation v;
    for (int i = 0; i < kMatches - 1; ++i)
        v.Shots[i] = {chkShot_[i]->isChecked(), edtShotA_[i]->value(), edtShotB_[i]->value()};
    v.Tolerance = {chkCanErr_->isChecked(), edtCanErrMin_->value(), edtCanErrMax_->value()};
    return v;
}

TGroupValidation TfrmValidate26::GroupSettings() const {
    TGroupValidation v;
    // Lines that TGroupCondition::Parse rejects are skipped without a message, so validation and
    // saved files carry only parseable conditions.
    for (int i = 0; i < lstCondition_->count(); ++i)
        if (const auto c = TGroupCondition::Parse(lstCondition_->item(i)->text().toStdString()))
            v.Conditions.push_back(*c);
    v.Tolerance = {chkGroupCanErr_->isChecked(), edtGroupCanErrMin_->value(),
                   edtGroupCanErrMax_->value()};
    return v;
}

QStringList TfrmValidate26::Conditions() const {
    QStringList list;
    for (int i = 0; i < lstCondition_->count(); ++i) list << lstCondition_->item(i)->text();
    return list;
}

void TfrmValidate26::StartValidation() {
    // The index follows the order of addTab in the constructor: 0 standard, 1 grouped, anything
    // else fast.
    const int page = pgcValidate_->currentIndex();
    TOpResult r;
    if (page == 0) {
        // Settings are copied into locals before Run, so the worker lambda reads values and never
        // the widgets.
        const TStandardValidation v = StandardSettings();
        r = Run([&](TProgress* p) { return TValidate26::Standard(Current(), v, p); });
    } else if (page == 1) {
        const TGroupValidation v = GroupSettings();
        r = Run([&](TProgress* p) { return TValidate26::Group(Current(), v, p); });
    } else {
        // The fast bounds are likewise read here on the GUI thread and captured by reference for
        // the worker.
        const int min = edtFastMin_->value(), max = edtFastMax_->value();
        r = Run([&](TProgress* p) { return TValidate26::Fast(Current(), min, max, p); });
    }
    // Only a Done outcome makes the main window show the result again.
    if (Report(r)) emit resultChanged();
}

void TfrmValidate26::ShowStatistics() {
    std::optional<TNeighbourStats> stats;
    // Run's outcome is not passed to Report; whether stats was filled decides what follows.
    Run([&](TProgress* p) {
        stats = TValidate26::Statistics(Current(), p);
        return stats ? TOpResult::Done() : TOpResult::Cancelled();
    });
    if (!stats) return;
    // Uses the fast page's bounds as they are after the run, not as they were when the button was
    // pressed.
    const std::string html =
        TValidate26::StatisticsHtml(*stats, edtFastMin_->value(), edtFastMax_->value());
    // The page is kept beside the program's other temporary files.
    if (!Workbench().Folder.Root().empty())
        TValidate26::WriteHtml(Workbench().Folder.ProgramPath("~temp.htm"), html);
    // Kept so StatisticsHtml returns exactly the page shown.
    statisticsHtml_ = QString::fromStdString(html);
    webStat_->setHtml(statisticsHtml_);
}

void TfrmValidate26::AddCondition() {
    std::string mask;
    // One letter per match in check-box order, 'Y' for checked and 'n' otherwise; e.g. only the
    // first and third checked gives "YnY" followed by 'n' for the rest.
    for (QCheckBox* c : chkMatch_) mask += c->isChecked() ? 'Y' : 'n';
    if (mask.find('Y') == std::string::npos) {
        TMessageBox::ShowWarning(this, QStringLiteral("对不起，请选择场次！"));
        return;
    }
    // Stored in the list only in its Text form; GroupSettings parses it back when needed.
    const TGroupCondition c{mask, edtGroupMin_->value(), edtGroupMax_->value()};
    lstCondition_->addItem(QString::fromStdString(c.Text()));
}

void TfrmValidate26::DeleteCondition() {
    // Deleting a QListWidgetItem removes it from its list, so this empties the selection from the
    // widget.
    qDeleteAll(lstCondition_->selectedItems());
}

void TfrmValidate26::ClearConditions() {
    lstCondition_->clear();
}

bool TfrmValidate26::SaveConditionsTo(const QString& file) {
    // Saves GroupSettings().Conditions, so list lines that fail to parse are not written to the
    // file.
    if (TValidate26::SaveConditions(file.toStdString(), GroupSettings().Conditions)) return true;
    TMessageBox::ShowWarning(this, QStringLiteral("对不起，校验条件保存失败！"));
    return false;
}

bool TfrmValidate26::LoadConditionsFrom(const QString& file) {
    std::vector<TGroupCondition> loaded;
    std::string message;
    // On failure the engine's message is shown and the list is left as it was; only a successful
    // load clears and refills it.
    if (!TValidate26::LoadConditions(file.toStdString(), loaded, message)) {
        TMessageBox::ShowWarning(this, QString::fromStdString(message));
        return false;
    }
    lstCondition_->clear();
    for (const auto& c : loaded) lstCondition_->addItem(QString::fromStdString(c.Text()));
    return true;
}

} // namespace velquor
