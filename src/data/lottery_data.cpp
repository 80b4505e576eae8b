/*
 * Carries out the data-maintenance window's edits: it checks typed text, turns it into bound
 * values, writes FL_Issue, FL_Player, FL_LossRatio and FL_MediaCommend, and returns a TDataAction
 * with the message to show. AddIssue and SaveIssue share IssueValues for the issue fields; the
 * insert puts the issue number in front and the update appends it for its WHERE clause.
 * Whole-issue deletions call TLotIssue's deletes inside an InTransaction together with the
 * FL_Issue delete. Typed integers go through Integer, which refuses anything that is not wholly a
 * number within range.
 */
#include "data/lottery_data.h"

#include <charconv>
#include <limits>
#include <optional>

#include "core/a_chip_func.h"
#include "core/str_util.h"
#include "data/euro_bet.h"
#include "data/lot_issue.h"

namespace velquor {

namespace {

constexpr std::string_view kSaleNotInteger = "对不起，销售金额必须为一整数！";
constexpr std::string_view kAddFailed =
    "对不起，彩票期号信息添加失败！\r\n请检查是否该期数据已经存在，或者数据输入错误。";
constexpr std::string_view kSaveFailed = "对不起，本期数据保存失败！";

// Surrounding blanks and one leading '+' are allowed, which from_chars alone would refuse: " +42 "
// gives 42, while "", "4 2" and any value outside [low, high] give none.
std::optional<int64_t> Integer(std::string_view typed, int64_t low, int64_t high) {
    typed = TrimView(typed);
    if (!typed.empty() && typed.front() == '+') typed.remove_prefix(1);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    // The end check refuses trailing text such as "12abc", where from_chars would stop after 12;
    // an out-of-range value sets ec.
    if (typed.empty() || ec != std::errc() || end != typed.data() + typed.size() || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

std::optional<int64_t> Int32Field(std::string_view typed) {
    return Integer(typed, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

TDataAction Failed(std::string_view message) {
    return {false, std::string(message), false};
}

TDataAction Done(std::string message = {}) {
    return {true, std::move(message), false};
}

// A sales or prize figure as typed: empty is unknown and stored as null, so
// that saving a row does not turn unknown figures into 0.
std::optional<TDbValue> FigureValue(std::string_view typed) {
    if (TrimView(typed).empty()) return TDbValue(std::monostate{});
    const auto n = Int32Field(typed);
    // nullopt here means typed but not an int32, which is different from the null value for a
    // blank field.
    if (!n) return std::nullopt;
    return TDbValue(*n);
}

// The values of the issue fields after the issue number, in the order
// EndTime, Result, Sale, Count1, Bonus1, Count2, Bonus2; false when a number
// is not one (the sale field is told apart).
bool IssueValues(const TIssueFields& f, TDbParams& values, TDataAction& refusal,
                 std::string_view numberFailure) {
    const auto sale = FigureValue(f.Sale);
    if (!sale) {
        // Only the sale figure sets SaleFieldWrong, so the window can point at that field.
        refusal = {false, std::string(kSaleNotInteger), true};
        return false;
    }
    // An EndTime of 0 means none and is stored as null; any other value must pass IsDateDayNumber.
    if (f.EndTime != 0 && !IsDateDayNumber(f.EndTime)) {
        refusal = Failed("对不起，截止日期必须在 1900 年至 9999 年之间！");
        return false;
    }
    // Result is trimmed and then filtered, so it is stored cut to kMatches allowed characters.
    values = {f.EndTime != 0 ? TDbValue(DayNumberToText(f.EndTime)) : TDbValue(std::monostate{}),
              TLotteryData::FilterResultInput(Trim(f.Result)), *sale};
    // The loop order gives Count1, Bonus1, Count2, Bonus2, which the column lists of both SQL
    // statements depend on.
    for (const std::string* typed : {&f.Count1, &f.Bonus1, &f.Count2, &f.Bonus2}) {
        const auto n = FigureValue(*typed);
        if (!n) {
            // These figures fail with the action's own message rather than a message for the
            // field.
            refusal = Failed(numberFailure);
            return false;
        }
        values.emplace_back(*n);
    }
    return true;
}

} // namespace

std::string TLotteryData::FilterResultInput(std::string_view typed) {
    std::string result;
    for (char c : typed) {
        // The limit counts kept characters, not input characters: "3 1 x 0" keeps "310", and
        // anything after the kMatches-th kept character is dropped.
        if (result.size() == static_cast<size_t>(kMatches)) break;
        if (c == '3' || c == '1' || c == '0' || c == '*' || c == '#') result += c;
    }
    return result;
}

TDataAction TLotteryData::AddIssue(const TIssueFields& f) {
    TDbParams values;
    TDataAction refusal;
    if (!IssueValues(f, values, refusal, kAddFailed)) return refusal;
    // The issue number goes first to follow the INSERT column order.
    values.insert(values.begin(), f.LotIssue);
    if (!db_.ExecSql(
            "INSERT INTO FL_Issue(LotIssue, EndTime, Result, Sale, Count1, Bonus1, Count2, "
            "Bonus2) VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
            values))
        return Failed(kAddFailed);
    return Done();
}

TDataAction TLotteryData::SaveIssue(const TIssueFields& f) {
    TDbParams values;
    TDataAction refusal;
    if (!IssueValues(f, values, refusal, kSaveFailed)) return refusal;
    // Appended last for "WHERE LotIssue = ?".
    values.emplace_back(f.LotIssue);
    if (!db_.ExecSql(
            "UPDATE FL_Issue SET EndTime = ?, Result = ?, Sale = ?, Count1 = ?, Bonus1 = ?, "
            "Count2 = ?, Bonus2 = ? WHERE LotIssue = ?",
            values))
        return Failed(kSaveFailed);
    return Done();
}

std::string TLotteryData::DeleteIssueQuestion(std::string_view issue) {
    return "确实要删除 [" + std::string(issue) +
           "] 期彩票记录吗？\r\n注意：删除彩票期号时，其相关对阵、赔率及媒体数据将被一并删除！";
}

TDataAction TLotteryData::DeleteIssue(std::string_view issue) {
    // The dependent rows go before the FL_Issue row, all in one InTransaction call, so a failure
    // of either part returns false.
    const bool ok = db_.InTransaction([&] {
        return TLotIssue(db_).DeleteIssueData(issue) &&
               db_.ExecSql("DELETE FROM FL_Issue WHERE LotIssue = ?", {std::string(issue)});
    });
    // A failure carries an empty message, and the window then says nothing.
    return ok ? Done() : Failed("");
}

std::string TLotteryData::ClearAllQuestion() {
    return "确实要删除 [" + std::string(LotteryInfo.LotteryName) +
           "] 全部彩票期号和开奖数据吗？\r\n\r\n"
           "注意：彩票期号及相关数据删除后将无法恢复，请谨慎使用！\r\n"
           "注意：删除彩票期号时，其相关对阵、赔率及媒体数据将被一并删除！";
}

TDataAction TLotteryData::ClearAllIssues() {
    const bool ok = db_.InTransaction(
        [&] { return TLotIssue(db_).DeleteAllIssueData() && db_.ExecSql("DELETE FROM FL_Issue"); });
    return ok ? Done() : Failed("");
}

TDataAction TLotteryData::SaveMatchTable(std::string_view issue, const TMatchTable& rows) {
    const std::string id(issue);
    // Refuses before FL_Player is touched when the issue has no FL_Issue row.
    if (db_.QueryIsEmpty("SELECT 1 FROM FL_Issue WHERE LotIssue = ?", {id}))
        return Failed("对不起，该期数据不存在！");
    std::array<int64_t, kMatches> matchIds{};
    for (size_t i = 0; i < rows.size(); ++i) {
        // An empty id counts as 0. Every id is parsed before the transaction, so a bad id in the
        // third row is reported as 3 and nothing is written.
        const auto n = Int32Field(rows[i].MatchID.empty() ? "0" : rows[i].MatchID);
        if (!n)
            return Failed("对不起，第 " + std::to_string(i + 1) + " 场的比赛编号必须为一整数！");
        matchIds[i] = *n;
    }
    const bool ok = db_.InTransaction([&] {
        // The issue's matches are replaced: the old rows are deleted, then every row of the array
        // is inserted with ItemID 1 to kMatches.
        if (!db_.ExecSql("DELETE FROM FL_Player WHERE LotIssue = ?", {id})) return false;
        for (size_t i = 0; i < rows.size(); ++i) {
            std::string host = Trim(rows[i].HostTeam), visit = Trim(rows[i].VisitTeam);
            // Blank team names get fixed default names, so every row has both.
            if (host.empty()) host = "主队";
            if (visit.empty()) visit = "客队";
            if (!db_.ExecSql(
                    "INSERT INTO FL_Player(LotIssue, ItemID, HostTeam, VisitTeam, MatchID) "
                    "VALUES(?, ?, ?, ?, ?)",
                    {id, static_cast<int64_t>(i + 1), host, visit, matchIds[i]}))
                return false;
        }
        return true;
    });
    if (!ok) return Failed("对不起，" + id + " 期足彩对阵表更新失败！");
    return Done(id + " 期足彩对阵表更新成功！");
}

TDataAction TLotteryData::DeleteMatchTable(std::string_view issue) {
    if (TrimView(issue).empty()) return Failed("对不起，请选择要删除的彩票期号！");
    return db_.ExecSql("DELETE FROM FL_Player WHERE LotIssue = ?", {std::string(issue)})
               ? Done()
               : Failed("");
}

std::string TLotteryData::LoadOdds(std::string_view issue) {
    return TEuroBet(db_).GetIssueOdds(issue);
}

TDataAction TLotteryData::SaveOdds(std::string_view issue, std::string_view odds, double today,
                                   int64_t company) {
    const std::string id(issue);
    const bool ok = db_.InTransaction([&] {
        // Delete then insert replaces only this company's odds for the issue; PubDate keeps
        // today's date without the time.
        return db_.ExecSql("DELETE FROM FL_LossRatio WHERE PubCompany = ? AND LotIssue = ?",
                           {company, id}) &&
               db_.ExecSql("INSERT INTO FL_LossRatio(LotIssue, PubCompany, LossRatio, PubDate) "
                           "VALUES(?, ?, ?, ?)",
                           {id, company, std::string(odds), DateOnly(DayNumberToText(today))});
    });
    return ok ? Done("恭喜，本期赔率数据保存成功！") : Failed("对不起，保存赔率数据失败！");
}

TDataAction TLotteryData::DeleteOdds(std::string_view issue) {
    // Always bookmaker 1, whatever company SaveOdds was given.
    return db_.ExecSql("DELETE FROM FL_LossRatio WHERE PubCompany = 1 AND LotIssue = ?",
                       {std::string(issue)})
               ? Done()
               : Failed("");
}

std::vector<TMediaTip> TLotteryData::GetMediaTips(std::string_view issue) {
    std::vector<TMediaTip> tips;
    db_.ForEachRow(
        "SELECT MediaName, Commend FROM FL_MediaCommend WHERE LotIssue = ? ORDER BY MediaName",
        {std::string(issue)}, [&](const TDbRow& row) {
            tips.push_back({row.Str(0), row.Str(1)});
            return true;
        });
    return tips;
}

TDataAction TLotteryData::AddMediaTip(std::string_view issue, std::string_view name,
                                      std::string_view tip, bool appendCount) {
    // The bet count is stored as FsCount and, with appendCount, is also put into the name: name A
    // with 12 bets becomes "A_12".
    const int64_t count = TAChipFunc::TextCount(tip);
    std::string media(name);
    if (appendCount) media += "_" + std::to_string(count);
    if (!db_.ExecSql("INSERT INTO FL_MediaCommend(LotIssue, MediaName, Commend, FsCount) "
                     "VALUES(?, ?, ?, ?)",
                     {std::string(issue), media, std::string(tip), count}))
        return Failed("添加失败，可能本期已经有同名媒体数据存在！");
    return Done();
}

TDataAction TLotteryData::UpdateMediaTip(std::string_view issue, std::string_view name,
                                         std::string_view tip) {
    // MatchNum is reset to 0 and FsCount is counted again from the new tip.
    return db_.ExecSql("UPDATE FL_MediaCommend SET Commend = ?, MatchNum = 0, FsCount = ? "
                       "WHERE LotIssue = ? AND MediaName = ?",
                       {std::string(tip), TAChipFunc::TextCount(tip), std::string(issue),
                        std::string(name)})
               ? Done()
               : Failed("");
}

TDataAction TLotteryData::DeleteMediaTip(std::string_view issue, std::string_view name) {
    return db_.ExecSql("DELETE FROM FL_MediaCommend WHERE LotIssue = ? AND MediaName = ?",
                       {std::string(issue), std::string(name)})
               ? Done()
               : Failed("");
}

TDataAction TLotteryData::ClearMediaTips(std::string_view issue) {
    return db_.ExecSql("DELETE FROM FL_MediaCommend WHERE LotIssue = ?", {std::string(issue)})
               ? Done()
               : Failed("");
}

} // namespace velquor
