// The prize check: every single bet of a store against a draw code, the
// winners by prize level, the totals and the two exports.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bets/chip_stream.h"
#include "core/lottery.h"

namespace velquor {

class TProgress;
struct TLotIssueInfo;

inline constexpr std::string_view kMsgShotEmptyStore = "对不起，请先进行投注操作！";
inline constexpr std::string_view kMsgShotNothingFound = "本次查询没有找到符合您的查询条件的投注！";
inline constexpr std::string_view kMsgShotEmptyList = "对不起，查询结果集为空，无法保存！";
inline constexpr std::string_view kMsgShotSaved = "恭喜，中奖查询结果文件保存成功！\r\n";
inline constexpr std::string_view kMsgShotSaveFailed = "对不起，中奖查询结果文件保存失败！";
inline constexpr std::string_view kMsgShotBadCode =
    "对不起，查询号码必须是 14 个 3、1、0、* 或 # 组成！";
inline constexpr std::string_view kMsgShotStatus = "正在进行中奖查询，请稍等 ...";
inline constexpr std::string_view kMsgShotTableError =
    "对不起，兑奖模板错误或丢失，无法执行中奖查询！";
// A prize the database does not hold is never shown as 0 yuan.
inline constexpr std::string_view kShotBonusUnknown = "未知";
inline constexpr std::string_view kMsgShotNoBonus = "（数据库中没有该期的奖金数据）";
inline constexpr std::string_view kShotQueryHeader = "注号,投注结果,中奖等级,中奖金额";
inline constexpr std::string_view kShotQueryFilter =
    "文本文件(*.txt)|*.txt|逗号分隔值文件(*.csv)|*.csv";
inline constexpr std::string_view kShotBetsFilter = "投注结果文件(*.txt)|*.txt";

struct TWinMod {
    std::string LevelName;
    int32_t LevelNo = 0;
    int32_t Hits = 0;
    std::string HitsText;
    int32_t Bonus = 0;
    bool Included = false;
    int32_t WinCount = 0;
    // False while the level pays a prize the database has no amount for.
    bool BonusKnown = true;
};
using TArrWinMod = std::vector<TWinMod>;

struct TBonusItem {
    int32_t RowNo = 0;
    TBinChipF WinBet{};
    TBinChipF SourceRecord{};
    int32_t LevelIndex = 0;
};
// Every bet of the space may win: the list takes large pages where it can.
using TArrBonus = std::vector<TBonusItem, TDefaultInitAllocator<TBonusItem>>;

// The prizes of an issue; none where the database has no amount (a stored 0
// is a prize of 0).
struct TShotBonuses {
    std::optional<int32_t> Bonus1, Bonus2, Bonus3;
};
TShotBonuses ShotBonusesOf(const TLotIssueInfo& info);

// The 15 levels of the 14-match pool, 14 hits down to 0.
TArrWinMod BuildShotPrizeTable();

// Typed text kept to "#", "*", "0", "1", "3", at most 14 characters.
std::string CleanQueryCode(std::string_view typed);
// The code set per match ("*" all three codes, "#" none); nothing unless the
// text is 14 characters of "#*013".
std::optional<TBinChipF> QueryCodeBin(std::string_view code);

class TShotQuery {
public:
    TShotQuery() : Table(BuildShotPrizeTable()) {}

    // The refusal of a store without bets; empty when the query may run.
    static std::string_view StoreRefusal(const TChipStream& store);

    // Levels with minHits <= Hits <= maxHits take part; counts cleared; the
    // first three levels get the issue's prizes. The pool pays two levels:
    // without a stored third prize, the 12-hit level of an issue whose first
    // and second prizes are known pays 0.
    void Prepare(int minHits, int maxHits, const TShotBonuses& bonuses);
    // Every single bet of the store against the code; false when cancelled,
    // what was found until then being kept. Empties the results first.
    bool Run(const TChipStream& store, const TBinChipF& query, TProgress* progress = nullptr,
             int threads = 2);
    // The totals message; the nothing-found message when no level takes part.
    std::string Summary() const;
    // Paid money of the winners, and whether every winner's prize is known.
    int64_t TotalBonus() const;
    bool TotalKnown() const;

    // The prize of a result row as shown: the amount, or "未知".
    std::string BonusText(const TBonusItem& item) const;
    // The same in the query file: the amount, or nothing.
    std::string BonusField(const TBonusItem& item) const;
    std::string RowLevelName(const TBonusItem& item) const {
        return Table[static_cast<size_t>(item.LevelIndex)].LevelName;
    }

    // The query result as comma-separated lines (GBK, CR LF); the message
    // for the user in error (empty on success).
    bool ExportQuery(const std::filesystem::path& file, std::string& message) const;
    // The same file made from the store again after a Run that only counted
    // (ResultsDropped), written as the bets are checked: no result list is
    // ever held, whatever the number of winners.
    bool ExportQueryOf(const TChipStream& store, const TBinChipF& query,
                       const std::filesystem::path& file, std::string& message) const;
    // The won bets as a plain-text result file.
    bool ExportBets(const std::filesystem::path& file, std::string& message) const;
    std::string QueryText() const;

    TArrWinMod Table;
    TArrBonus Results;
    // A Run keeps the list only while it holds at most this many winners
    // (a little more with several threads); beyond, it only counts them per
    // level, Results staying empty and ResultsDropped true.
    int64_t KeepAtMost = INT64_MAX;
    bool ResultsDropped = false;

private:
    // The first included level in table order that each hit count reaches.
    std::array<int32_t, kMatches + 1> LevelOfHits() const;
};

} // namespace velquor
