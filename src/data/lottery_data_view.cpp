/*
 * Turns database rows and typed text into what the data-maintenance window and the match picker
 * show, and turns edited text back into stored form. ListIssues and the two match lists walk query
 * rows through callbacks that copy each row into a value struct; MatchRowOf formats one
 * league-match row for both match lists. Issue numbers are split into year and serial at fixed
 * character positions and rebuilt by ComposeIssue after validation. Odds texts split on '#' into a
 * fixed array of cells and join back with a '#' after every cell. ExportMediaTips builds the whole
 * file in memory and calls SaveFileAtomic once, only after at least one tip was encoded.
 */
#include "data/lottery_data_view.h"

#include <algorithm>
#include <cctype>

#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/match.h"

namespace velquor {

namespace {

// False for the empty string, so a blank year or serial fails ComposeIssue; the unsigned char
// parameter keeps isdigit defined for bytes above 127, such as those of UTF-8 text.
bool AllDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Returns up to count characters from position from; a string too short for from gives an empty
// result instead of the out_of_range substr would throw. Example: "2005012" with from 4 and count
// 3 gives "012"; "200" with from 4 gives "".
std::string Prefix(std::string_view s, size_t from, size_t count) {
    return from < s.size() ? std::string(s.substr(from, count)) : std::string();
}

// A bare CR or a bare LF counts as well as CR LF.
bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Expects the column order of TMatch's match walks: id, host, visit, date, winning goals, losing
// goals.
TMatchRow MatchRowOf(const TDbRow& row) {
    TMatchRow m;
    m.MatchID = static_cast<int32_t>(row.Int(0));
    m.HostTeam = Trim(row.Str(1));
    m.VisitTeam = Trim(row.Str(2));
    double day = 0;
    const std::string when = row.Str(3);
    // A date the codec can read is normalized and cut to 16 characters (date, hours and minutes);
    // otherwise the stored text is shown trimmed as it is.
    m.MatchTime = TextToDayNumber(when, day) ? DayNumberToText(day).substr(0, 16) : Trim(when);
    // A match not yet played has no score (a negative or missing goal count).
    if (!row.IsNull(4) && !row.IsNull(5) && row.Int(4) >= 0 && row.Int(5) >= 0)
        m.Score = std::to_string(row.Int(4)) + ":" + std::to_string(row.Int(5));
    return m;
}

} // namespace

// ---- issues ------------------------------------------------------------------

std::vector<TIssueRow> TLotteryDataView::ListIssues(TdmLottery& db) {
    std::vector<TIssueRow> rows;
    db.ForEachRow(
        "SELECT LotIssue, EndTime, Result, Sale, Count1, Bonus1, Count2, Bonus2 FROM FL_Issue "
        "ORDER BY LotIssue DESC",
        {}, [&](const TDbRow& row) {
            TIssueRow r;
            r.LotIssue = Trim(row.Str(0));
            // A blank or whitespace-only closing time leaves EndTime empty instead of passing it
            // to DateOnly.
            if (const std::string end = row.Str(1); !TrimView(end).empty())
                r.EndTime = DateOnly(end);
            r.Result = Trim(row.Str(2));
            // Column indexes follow the SELECT list above: 3 is Sale, 4 to 7 the count and bonus
            // of the two prize tiers.
            const auto figure = [&](int column) {
                return row.IsNull(column) ? std::nullopt : std::optional<int64_t>(row.Int(column));
            };
            r.Sale = figure(3);
            r.Count1 = figure(4);
            r.Bonus1 = figure(5);
            r.Count2 = figure(6);
            r.Bonus2 = figure(7);
            rows.push_back(std::move(r));
            return true;
        });
    return rows;
}

std::string TLotteryDataView::FigureText(const std::optional<int64_t>& figure) {
    return figure ? std::to_string(*figure) : std::string();
}

// Goes through ListItems, so blank lines of the list give no items.
std::vector<std::string> TLotteryDataView::IssueList(const TLotIssue& issues) {
    return ListItems(issues.GetIssueList(true));
}

// Fixed positions: "2005012" gives year "2005" and serial "012"; a shorter number gives whatever
// characters exist there, or empty.
std::string TLotteryDataView::IssueYear(std::string_view issue) {
    return Prefix(issue, 0, 4);
}

std::string TLotteryDataView::IssueSerial(std::string_view issue) {
    return Prefix(issue, 4, 3);
}

// Both parts are trimmed, then the year must be exactly four digits and the serial one to three
// digits (AllDigits rejects an empty serial); these length checks also keep stoi far from
// overflow. The serial value must lie in 1..kLastSerial, so "000" is refused. Example: " 2005 "
// and "7" pass and go to IssueNumber(2005, 7).
std::string TLotteryDataView::ComposeIssue(std::string_view year, std::string_view serial) {
    year = TrimView(year);
    serial = TrimView(serial);
    if (year.size() != 4 || !AllDigits(year) || serial.size() > 3 || !AllDigits(serial)) return {};
    const int serialNumber = std::stoi(std::string(serial));
    if (serialNumber < 1 || serialNumber > kLastSerial) return {};
    return IssueNumber(std::stoi(std::string(year)), serialNumber);
}

// 0 stands for no closing time; otherwise the first 10 characters of the codec's text, the date
// part, get the closing suffix.
std::string TLotteryDataView::ClosingDateLine(double endTime) {
    if (endTime == 0) return {};
    return DayNumberToText(endTime).substr(0, 10) + " 截止";
}

// Falls back to the first item of the newest-first list when no current issue is set; empty when
// there are no issues at all.
std::string TLotteryDataView::StartingIssue(const TLotIssue& issues) {
    std::string issue = issues.GetCurrentIssue();
    if (issue.empty()) {
        const auto all = IssueList(issues);
        if (!all.empty()) issue = all.front();
    }
    return issue;
}

// ---- odds --------------------------------------------------------------------

TOddsCells TLotteryDataView::OddsCells(std::string_view oddsText) {
    // cell counts filled slots and start is the index after the last '#'. The loop ends when
    // either the slots or the text run out, and a missing final '#' still yields the last value
    // because end falls back to the text's size. Example: "1.5#2#" fills cells 0 and 1 and leaves
    // the rest empty; "1##3" leaves cell 1 empty.
    TOddsCells cells;
    size_t cell = 0, start = 0;
    while (cell < cells.size() && start < oddsText.size()) {
        size_t end = oddsText.find('#', start);
        if (end == std::string_view::npos) end = oddsText.size();
        cells[cell++] = Trim(oddsText.substr(start, end - start));
        start = end + 1;
    }
    return cells;
}

// Every cell gets a '#', empty ones included, so OddsCells of the result restores the same
// positions; all-empty cells give a text of '#' characters only.
std::string TLotteryDataView::OddsText(const TOddsCells& cells) {
    std::string text;
    for (const auto& cell : cells) {
        text += TrimView(cell);
        text += '#';
    }
    return text;
}

// Unwanted characters are dropped, not refused: "1a.2.3" keeps "1.23" because the second point is
// skipped. The length check runs before each character, so at most kOddsCellLength are kept and
// the rest of the input is ignored.
std::string TLotteryDataView::FilterOddsInput(std::string_view typed) {
    std::string kept;
    bool point = false;
    for (char c : typed) {
        if (kept.size() == kOddsCellLength) break;
        if (std::isdigit(static_cast<unsigned char>(c))) {
            kept += c;
        } else if (c == '.' && !point) {
            point = true;
            kept += c;
        }
    }
    return kept;
}

// Each row starts with the placeholder title, so a position with no match still shows its number;
// matches with ItemID outside 1..kMatches are skipped, and a later match with the same ItemID
// overwrites an earlier one.
std::array<std::string, kMatches> TLotteryDataView::OddsRowTitles(const TArrTeamVs& matches) {
    std::array<std::string, kMatches> titles;
    for (int i = 0; i < kMatches; ++i) titles[i] = std::to_string(i + 1) + " 主队 VS 客队";
    for (const TTeamVs& m : matches) {
        if (m.ItemID < 1 || m.ItemID > kMatches) continue;
        titles[m.ItemID - 1] =
            std::to_string(m.ItemID) + " " + Trim(m.sHostTeam) + " VS " + Trim(m.sVisitTeam);
    }
    return titles;
}

// ---- media tips --------------------------------------------------------------

const std::vector<std::string>& TLotteryDataView::MediaNames() {
    // A function-local static built on the first call; every caller gets the same vector through
    // the returned reference.
    static const std::vector<std::string> names{"彩民周刊",   "足彩310",  "足彩金手指",
                                                "北京晚报",   "球报球经", "体坛导报",
                                                "中国体彩网", "体育时报", "羊城体育"};
    return names;
}

std::string TLotteryDataView::CheckMediaName(std::string_view name) {
    // The checks see the trimmed name, so surrounding spaces neither make a name non-empty nor
    // make it fail; '|' is refused because it separates name and tip in a media bet file line.
    name = TrimView(name);
    if (name.empty()) return "对不起，请输入媒体名称！";
    if (name.find('|') != std::string_view::npos || HasLineBreak(name))
        return "对不起，媒体名称中不能含有“|”或换行！";
    return {};
}

std::string TLotteryDataView::JoinTips(const std::vector<TMediaTip>& tips) {
    // The separator goes only between tips, so there is no trailing CR LF; a tip that trims to
    // empty still adds an empty line.
    std::string text;
    for (size_t i = 0; i < tips.size(); ++i) {
        if (i) text += "\r\n";
        text += TrimView(tips[i].Commend);
    }
    return text;
}

bool TLotteryDataView::IsMediaBetFile(const std::filesystem::path& file) {
    // The extension is lower-cased byte by byte, so ".MDC" and ".Mdc" match as well; a file
    // without extension gives an empty string and false.
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".mdc";
}

TRecordsOutcome TLotteryDataView::ExportMediaTips(const std::vector<TMediaTip>& tips,
                                                  const std::filesystem::path& file) {
    TRecordsOutcome outcome;
    if (tips.empty()) {
        outcome.Message = kNoMediaTips;
        return outcome;
    }
    // Decided once per file: in a media bet file each line starts with the trimmed media name and
    // '|'.
    const bool named = IsMediaBetFile(file);
    std::string bytes;
    int64_t left = 0;
    for (const TMediaTip& t : tips) {
        const std::string tip = Trim(t.Commend);
        std::string line = named ? Trim(t.MediaName) + "|" + tip : tip;
        // readable short-circuits the conversion; a tip is counted in left when it is empty, has a
        // line break, has a refused name in a media bet file, or when Utf8ToGbk yields no value.
        const bool readable =
            !tip.empty() && !HasLineBreak(tip) && (!named || CheckMediaName(t.MediaName).empty());
        const auto gbk = readable ? Utf8ToGbk(line) : std::nullopt;
        if (!gbk) {
            ++left;
            continue;
        }
        bytes += *gbk;
        bytes += "\r\n";
        ++outcome.Count;
    }
    // When every tip was skipped nothing is written, so an existing file is not touched.
    if (outcome.Count == 0) {
        outcome.Message = "对不起，本期媒体数据无法写入文件！";
        return outcome;
    }
    // On a failed write Count goes back to 0, so it never reports tips that are not on disk.
    if (!SaveFileAtomic(file, bytes)) {
        outcome.Count = 0;
        outcome.Message = "对不起，无法写入文件：" + file.string();
        return outcome;
    }
    outcome.Ok = true;
    // Ok stays true with a message when some tips were dropped: 5 tips, one of them with a line
    // break, write 4 lines, give Count 4 and report 1 left out.
    if (left > 0)
        outcome.Message =
            "媒体数据导出完毕，有 " + std::to_string(left) + " 条媒体数据无法写入文件，已略去！";
    return outcome;
}

// ---- league matches ----------------------------------------------------------

std::vector<std::string> TLotteryDataView::ListItems(std::string_view list) {
    // Each line is trimmed and blank ones are dropped, so empty lines between items and a trailing
    // break add nothing.
    std::vector<std::string> items;
    for (auto& line : SplitLines(list)) {
        std::string item = Trim(line);
        if (!item.empty()) items.push_back(std::move(item));
    }
    return items;
}

std::vector<TMatchRow> TLotteryDataView::MatchesByRound(const TMatch& matches, int leagueId,
                                                        int season, int round) {
    // The walk's bool result is not consulted, so the vector holds whatever rows the walk
    // delivered.
    std::vector<TMatchRow> rows;
    matches.OpenMatchesByRound(leagueId, season, round, [&](const TDbRow& row) {
        rows.push_back(MatchRowOf(row));
        return true;
    });
    return rows;
}

std::vector<TMatchRow> TLotteryDataView::MatchesByDate(const TMatch& matches, int leagueId,
                                                       double date) {
    std::vector<TMatchRow> rows;
    matches.OpenMatchesByDate(leagueId, date, [&](const TDbRow& row) {
        rows.push_back(MatchRowOf(row));
        return true;
    });
    return rows;
}

} // namespace velquor
