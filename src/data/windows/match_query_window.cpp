/*
 * A modal picker that lists the league matches stored in the open lottery database and returns the
 * one the user chooses. Matches are found either by league, season and round on the first tab or
 * by league and day on the second. The constructor builds both tabs and the result grid, fills the
 * league boxes and runs the season search once. Changing the league refills the seasons, which
 * refills the rounds; Search reads whichever tab is current and hands the rows to ShowMatches.
 * Confirm accepts only when Chosen finds a row with a nonzero match number, and PickMatch reads
 * that match after exec returns.
 */
#include "data/windows/match_query_window.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "data/match.h"
#include "data/windows/data_window_base.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

// Handed to the base window as its text for when no database is open.
constexpr char kNoDatabase[] = "对不起，彩票数据库没有打开，无法查询比赛信息！";

// The width comes from the character count rather than the longest item, so refilling a box does
// not resize the row; the popup shows at most 20 items.
QComboBox* Box(QWidget* parent, const char* name, int characters) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumContentsLength(characters);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMaxVisibleItems(20);
    return box;
}

// Signals are blocked so that clearing and adding items does not fire FillSeasons or FillRounds at
// each step; callers set the current index and call the follow-up fill themselves.
void Fill(QComboBox* box, const std::vector<std::string>& items) {
    const QSignalBlocker quiet(box);
    box->clear();
    for (const auto& item : items) box->addItem(QString::fromStdString(item));
}

} // namespace

TfrmMatchQuery::TfrmMatchQuery(TWorkbench& workbench, QWidget* parent)
    : TfrmDataBase(workbench, parent, QStringLiteral("frmMatchQuery"), kNoDatabase) {
    setWindowTitle(QStringLiteral("比赛信息查询"));

    pcQuery_ = new QTabWidget(this);
    pcQuery_->setObjectName(QStringLiteral("pcQuery"));
    pcQuery_->addTab(BuildSeasonPage(), QStringLiteral(" 按赛季查询 "));
    pcQuery_->addTab(BuildDatePage(), QStringLiteral(" 按日期查询 "));
    pcQuery_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // Five read-only columns, selected by whole rows; column 0 also carries the match number as
    // data for Chosen.
    grdMatch_ = new QTableWidget(0, 5, this);
    grdMatch_->setObjectName(QStringLiteral("grdMatch"));
    grdMatch_->setHorizontalHeaderLabels({QStringLiteral("比赛编号"), QStringLiteral("主队"),
                                          QStringLiteral("客队"), QStringLiteral("比赛时间"),
                                          QStringLiteral("比分")});
    grdMatch_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMatch_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMatch_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMatch_->setAlternatingRowColors(true);
    grdMatch_->verticalHeader()->setVisible(false);
    grdMatch_->verticalHeader()->setDefaultSectionSize(grdMatch_->fontMetrics().height() + 8);
    grdMatch_->horizontalHeader()->setStretchLastSection(true);
    const QFontMetrics fm = grdMatch_->fontMetrics();
    // Each width is the sample text's advance in the grid's font plus padding, so the columns
    // follow the font.
    grdMatch_->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("比赛编号00")) + 12);
    grdMatch_->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("圣埃蒂安纳")) + 16);
    grdMatch_->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("圣埃蒂安纳")) + 16);
    grdMatch_->setColumnWidth(3, fm.horizontalAdvance(QStringLiteral("2006-01-01 00:000")) + 16);
    // A double click does the same as "确 定", including the refusal when no row is current.
    connect(grdMatch_, &QTableWidget::cellDoubleClicked, this, &TfrmMatchQuery::Confirm);

    auto* ok = DataButton(this, "btnOk", "确 定");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmMatchQuery::Confirm);
    auto* cancel = DataButton(this, "btnCancel", "取 消");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcQuery_);
    layout->addWidget(grdMatch_, 1);
    layout->addLayout(buttons);

    if (db_) {
        const TMatch matches(*db_);
        // The date tab gets the same league list with the all-leagues entry placed in front, which
        // LeagueId turns into 0.
        Fill(cbxLeague_, TLotteryDataView::ListItems(matches.GetMatchTypeList(true, true)));
        auto leagues = TLotteryDataView::ListItems(matches.GetMatchTypeList(true, true));
        leagues.insert(leagues.begin(), std::string(TLotteryDataView::kAllLeagues));
        Fill(cbxDateLeague_, leagues);
        // While the box is being filled, Qt already made item 0 current without a signal, so this
        // emits nothing; that is why FillSeasons is called explicitly below.
        cbxLeague_->setCurrentIndex(cbxLeague_->count() > 0 ? 0 : -1);
        cbxDateLeague_->setCurrentIndex(0);
        FillSeasons();
        // The season tab is current at this point, so the window opens with the season search
        // already run.
        Search();
    } else {
        // Without a database both query tabs and "确 定" are disabled, which leaves only cancel.
        pcQuery_->setEnabled(false);
        ok->setEnabled(false);
    }

    // 560×480 is the size handed to the base's RestoreSize.
    RestoreSize(QSize(560, 480));
}

QWidget* TfrmMatchQuery::BuildSeasonPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabSeason"));
    cbxLeague_ = Box(page, "cbxLeague", 8);
    cbxSeason_ = Box(page, "cbxSeason", 12);
    cbxRound_ = Box(page, "cbxRound", 3);
    // The league box drives the season box, and the season box drives the round box.
    connect(cbxLeague_, &QComboBox::currentIndexChanged, this, &TfrmMatchQuery::FillSeasons);
    connect(cbxSeason_, &QComboBox::currentIndexChanged, this, &TfrmMatchQuery::FillRounds);
    auto* search = DataButton(page, "btnSeasonQuery", "查 询");
    connect(search, &QPushButton::clicked, this, &TfrmMatchQuery::Search);
    auto* row = new QHBoxLayout(page);
    row->addWidget(BuddyLabel(page, QStringLiteral("联赛(&L)："), cbxLeague_));
    row->addWidget(cbxLeague_);
    row->addWidget(BuddyLabel(page, QStringLiteral("赛季(&S)："), cbxSeason_));
    row->addWidget(cbxSeason_);
    row->addWidget(BuddyLabel(page, QStringLiteral("轮次(&R)："), cbxRound_));
    row->addWidget(cbxRound_);
    row->addStretch(1);
    row->addWidget(search);
    return page;
}

QWidget* TfrmMatchQuery::BuildDatePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabDate"));
    cbxDateLeague_ = Box(page, "cbxDateLeague", 8);
    // The date starts at today; Search sends it to TextToDayNumber in the same yyyy-MM-dd form.
    dtpDate_ = new QDateEdit(QDate::currentDate(), page);
    dtpDate_->setObjectName(QStringLiteral("dtpDate"));
    dtpDate_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDate_->setCalendarPopup(true);
    auto* search = DataButton(page, "btnDateQuery", "查 询");
    connect(search, &QPushButton::clicked, this, &TfrmMatchQuery::Search);
    auto* row = new QHBoxLayout(page);
    row->addWidget(BuddyLabel(page, QStringLiteral("联赛(&L)："), cbxDateLeague_));
    row->addWidget(cbxDateLeague_);
    row->addWidget(BuddyLabel(page, QStringLiteral("日期(&D)："), dtpDate_));
    row->addWidget(dtpDate_);
    row->addStretch(1);
    row->addWidget(search);
    return page;
}

// Returns 0 when there is no database, the text is empty or the text is the all-leagues entry;
// otherwise the database is looked up by the shown name.
int TfrmMatchQuery::LeagueId(const QComboBox* box) const {
    const QString name = box->currentText();
    if (!db_ || name.isEmpty() || name == FromUtf8(TLotteryDataView::kAllLeagues)) return 0;
    return TMatch(*db_).GetMatchTypeID(name.toStdString());
}

void TfrmMatchQuery::FillSeasons() {
    if (!db_) return;
    std::vector<std::string> seasons;
    if (cbxLeague_->currentIndex() >= 0) {
        const int league = LeagueId(cbxLeague_);
        // An unknown league lists nothing rather than every league's seasons.
        if (league > 0) seasons = TLotteryDataView::ListItems(TMatch(*db_).GetSeasonList(league));
    }
    Fill(cbxSeason_, seasons);
    // The last season is made current, or none (index -1) when the list is empty.
    cbxSeason_->setCurrentIndex(cbxSeason_->count() - 1);
    // Called directly because the index may not have changed, and a change is the only thing that
    // fires the connection.
    FillRounds();
}

void TfrmMatchQuery::FillRounds() {
    if (!db_) return;
    std::vector<std::string> rounds;
    // Rounds are fetched for the league id and the year that TMatch::SeasonYear reads from the
    // season text; the first round becomes current.
    if (cbxSeason_->currentIndex() >= 0)
        rounds = TLotteryDataView::ListItems(TMatch(*db_).GetRoundList(
            LeagueId(cbxLeague_), TMatch::SeasonYear(cbxSeason_->currentText().toStdString())));
    Fill(cbxRound_, rounds);
    cbxRound_->setCurrentIndex(cbxRound_->count() > 0 ? 0 : -1);
}

void TfrmMatchQuery::Search() {
    if (!db_) return;
    const TMatch matches(*db_);
    // The date search is run with the date box's league, where 0 stands for every league.
    if (pcQuery_->currentIndex() == pgDate) {
        double day = 0;
        // day starts at 0 and is left as it is when the conversion does not fill it.
        TextToDayNumber(dtpDate_->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString(), day);
        ShowMatches(TLotteryDataView::MatchesByDate(matches, LeagueId(cbxDateLeague_), day));
        return;
    }
    // If any of the three boxes is empty, the grid is emptied instead of querying.
    if (cbxLeague_->currentIndex() < 0 || cbxSeason_->currentIndex() < 0 ||
        cbxRound_->currentIndex() < 0) {
        ShowMatches({});
        return;
    }
    ShowMatches(TLotteryDataView::MatchesByRound(
        matches, LeagueId(cbxLeague_), TMatch::SeasonYear(cbxSeason_->currentText().toStdString()),
        cbxRound_->currentText().toInt()));
}

void TfrmMatchQuery::ShowMatches(const std::vector<TMatchRow>& rows) {
    // clearContents deletes the items but keeps the old rows, so the row count is reset to the new
    // size right after.
    grdMatch_->clearContents();
    grdMatch_->setRowCount(static_cast<int>(rows.size()));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TMatchRow& m = rows[r];
        auto* number = ReadOnlyCell(QString::number(m.MatchID), right);
        // The number is also stored as an int, so Chosen reads it without parsing the cell text.
        number->setData(Qt::UserRole, m.MatchID);
        grdMatch_->setItem(r, 0, number);
        grdMatch_->setItem(r, 1, ReadOnlyCell(QString::fromStdString(m.HostTeam)));
        grdMatch_->setItem(r, 2, ReadOnlyCell(QString::fromStdString(m.VisitTeam)));
        grdMatch_->setItem(r, 3, ReadOnlyCell(QString::fromStdString(m.MatchTime)));
        grdMatch_->setItem(r, 4, ReadOnlyCell(QString::fromStdString(m.Score), Qt::AlignCenter));
    }
    // The first row is made current, so "确 定" works without a click.
    if (!rows.empty()) grdMatch_->setCurrentCell(0, 0);
}

TTeamVs TfrmMatchQuery::Chosen() const {
    TTeamVs match;
    const int row = grdMatch_->currentRow();
    // A default TTeamVs, with MatchID 0, comes back when no row is current or the row has no
    // items.
    if (row < 0 || row >= grdMatch_->rowCount() || !grdMatch_->item(row, 0)) return match;
    match.MatchID = grdMatch_->item(row, 0)->data(Qt::UserRole).toInt();
    match.sHostTeam = grdMatch_->item(row, 1)->text().toStdString();
    match.sVisitTeam = grdMatch_->item(row, 2)->text().toStdString();
    return match;
}

void TfrmMatchQuery::Confirm() {
    // A warning is shown and the window stays open; accept is reached only with a nonzero match
    // number.
    if (Chosen().MatchID == 0) {
        TMessageBox::ShowWarning(this, FromUtf8(TLotteryDataView::kNoMatchChosen));
        return;
    }
    accept();
}

TTeamVs PickMatch(TWorkbench& workbench, QWidget* parent) {
    TfrmMatchQuery window(workbench, parent);
    // The window lives on the stack, so Chosen is read after exec while the grid still exists; a
    // cancel returns an empty match.
    if (window.exec() != QDialog::Accepted) return {};
    return window.Chosen();
}

} // namespace velquor
