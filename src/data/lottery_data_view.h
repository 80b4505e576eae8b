// What the data-maintenance window and the match picker show besides the
// actions of TLotteryData: the rows of the issue grid, the issue number of a
// year and a serial, the cells and row titles of the odds grid, the media
// names offered and the media-tip export, the league matches found, and the
// issue the program starts on.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lottery.h"
#include "data/ado_base.h"
#include "data/draw_records.h"
#include "data/lot_issue.h"
#include "data/lottery_data.h"

namespace velquor {

class TMatch;

// One row of the issue grid; a sales or prize figure the database does not
// hold (null) is none, a stored 0 is 0.
struct TIssueRow {
    std::string LotIssue;
    std::string EndTime; // "yyyy-mm-dd"; empty when unknown
    std::string Result;  // trimmed
    std::optional<int64_t> Sale;
    std::optional<int64_t> Count1, Bonus1;
    std::optional<int64_t> Count2, Bonus2;
};

// One league match of the picker's list.
struct TMatchRow {
    int32_t MatchID = 0;
    std::string HostTeam; // short names
    std::string VisitTeam;
    std::string MatchTime; // "yyyy-mm-dd hh:nn"
    std::string Score;     // "2:1"; empty before the match is played
};

inline constexpr int kOddsCells = 3 * kMatches;
using TOddsCells = std::array<std::string, kOddsCells>;

class TLotteryDataView {
public:
    // ---- issues --------------------------------------------------------------
    // Every issue, newest first.
    static std::vector<TIssueRow> ListIssues(TdmLottery& db);
    // A figure of the grid and of its edit box: empty when unknown, so that
    // the box saves back as unknown.
    static std::string FigureText(const std::optional<int64_t>& figure);
    // The items of GetIssueList(true): every issue, newest first.
    static std::vector<std::string> IssueList(const TLotIssue& issues);
    // The first year the issue lists offer; they end with the current year.
    static constexpr int kFirstYear = 1990;
    static constexpr int kLastSerial = 999;
    // The year (characters 1 to 4) and the serial (5 to 7) of an issue number.
    static std::string IssueYear(std::string_view issue);
    static std::string IssueSerial(std::string_view issue);
    // The issue number of a typed year (four digits) and serial (1 to 999);
    // empty when they make none.
    static std::string ComposeIssue(std::string_view year, std::string_view serial);
    static constexpr std::string_view kBadIssueNumber =
        "对不起，彩票期号必须由四位年份和一至三位序号组成！";
    // "yyyy-mm-dd 截止"; empty for a closing time of 0.
    static std::string ClosingDateLine(double endTime);
    // The issue the program starts on: the current one, else the newest.
    static std::string StartingIssue(const TLotIssue& issues);
    static constexpr std::string_view kNoIssueChosen = "对不起，请先选择彩票期号！";
    // What an action that failed without a word of its own says.
    static constexpr std::string_view kDeleteFailed = "对不起，数据删除失败！";

    // ---- odds ----------------------------------------------------------------
    // The 42 values of an odds text (each followed by "#"), trimmed; missing
    // values are empty, values after the 42nd are dropped.
    static TOddsCells OddsCells(std::string_view oddsText);
    // Every cell, trimmed, followed by "#".
    static std::string OddsText(const TOddsCells& cells);
    // A cell while it is typed: digits and the first ".", at most
    // kOddsCellLength characters.
    static std::string FilterOddsInput(std::string_view typed);
    static constexpr size_t kOddsCellLength = 10;
    // Per match: position, home, " VS ", away; position " 主队 VS 客队" when
    // the issue has no such match.
    static std::array<std::string, kMatches> OddsRowTitles(const TArrTeamVs& matches);
    static constexpr std::string_view kNoOddsInFile = "对不起，该文件中没有赔率数据！";
    static constexpr std::string_view kOddsFileNotSaved = "对不起，赔率文件保存失败！";

    // ---- media tips ----------------------------------------------------------
    // The media names the editor offers; any other name may be typed.
    static const std::vector<std::string>& MediaNames();
    // Empty when the name may be stored; otherwise why not. A name must not
    // be empty nor hold "|" or a line break, so that a media bet file keeps it.
    static std::string CheckMediaName(std::string_view name);
    static constexpr std::string_view kNoMediaTips = "对不起，媒体推荐投注为空！";
    static constexpr std::string_view kMediaSaveFailed = "对不起，媒体数据保存失败！";
    // The tips, trimmed, joined with CR LF.
    static std::string JoinTips(const std::vector<TMediaTip>& tips);
    // A ".mdc" file (any case) gets "name|tip" lines, any other file the tips
    // alone; GBK with CR LF, written whole or not at all. Tips that would not
    // read back (a line break, characters GBK lacks, a name with "|") are left
    // out and the message says how many. Count is of tips written.
    static TRecordsOutcome ExportMediaTips(const std::vector<TMediaTip>& tips,
                                           const std::filesystem::path& file);
    // The extension of a ".mdc" file.
    static bool IsMediaBetFile(const std::filesystem::path& file);

    // ---- league matches ------------------------------------------------------
    // The items of a CR LF list; a final line break starts no item.
    static std::vector<std::string> ListItems(std::string_view list);
    static std::vector<TMatchRow> MatchesByRound(const TMatch& matches, int leagueId, int season,
                                                 int round);
    // leagueId 0 or less: every league.
    static std::vector<TMatchRow> MatchesByDate(const TMatch& matches, int leagueId, double date);
    static constexpr std::string_view kAllLeagues = "--全部--";
    static constexpr std::string_view kNoMatchChosen = "对不起，比赛信息为空！";
};

} // namespace velquor
