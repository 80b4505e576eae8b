// Selecting bets by how many of their one-off neighbours the result holds:
// the standard and grouped pairwise validations, the fast whole-space
// validation and its statistics table.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bets/op_result.h"
#include "core/lottery.h"

namespace velquor {

class TChipStream;
class TProgress;

inline constexpr std::string_view kMsgNoGroupConditions = "校验条件为空，请先设置校验条件！";
inline constexpr std::string_view kMsgNoShotTicked = "对不起，请至少选择一个校验条件！";
inline constexpr std::string_view kMsgBadConditionFile = "对不起，校验条件文件格式错误！";
// 14 matches, two other codes each.
inline constexpr int kNeighbours = 28;

struct TCountBound {
    bool On = false;
    int32_t Min = 0;
    int32_t Max = 0;
};

struct TStandardValidation {
    // Shots[k - 1]: the pairs matching in exactly k positions, k = 1..13.
    std::array<TCountBound, kMatches - 1> Shots{};
    // On: a bet passes when its number of failed conditions lies in Min..Max.
    TCountBound Tolerance;

    // Only k = 13 ticked; every bound 20..28.
    static TStandardValidation Defaults();
};

struct TGroupCondition {
    std::string Mask; // 14 characters, "Y" = match taken
    int32_t Min = 20;
    int32_t Max = 28;

    // "YYYYYYYYYYYYYY:20~28"
    std::string Text() const;
    static std::optional<TGroupCondition> Parse(std::string_view text);
};

struct TGroupValidation {
    std::vector<TGroupCondition> Conditions;
    TCountBound Tolerance;
};

// How many bets of a result have c of their neighbours in it, c = 0..28.
struct TNeighbourStats {
    std::array<int64_t, kNeighbours + 1> Bets{};
    int64_t Total = 0;
};

struct TValidate26 {
    // Each keeps, in order, the bets that pass and replaces the store by them;
    // compound records are split first. Cancelling leaves the store as it was.
    static TOpResult Standard(TChipStream& store, const TStandardValidation& v,
                              TProgress* progress);
    static TOpResult Group(TChipStream& store, const TGroupValidation& v, TProgress* progress);
    static TOpResult Fast(TChipStream& store, int32_t min, int32_t max, TProgress* progress);

    // Per record, the number of its neighbours in the set of records; a record
    // that is no complete single bet has none. Nothing when cancelled.
    static std::optional<std::vector<int32_t>> NeighbourCounts(const TArrBinChipF& records,
                                                               TProgress* progress = nullptr);
    // Per record and k = 1..13 (index k), the other records matching it in
    // exactly k positions; only the ticked k are counted. Nothing when
    // cancelled.
    static std::optional<std::vector<std::array<int32_t, kMatches>>>
    ShotCounts(const TArrBinChipF& records, const std::array<bool, kMatches>& ticked,
               TProgress* progress = nullptr);

    // Nothing when cancelled.
    static std::optional<TNeighbourStats> Statistics(const TChipStream& store, TProgress* progress);
    // The statistics table as an HTML page; the rows of c in min..max in red.
    static std::string StatisticsHtml(const TNeighbourStats& stats, int32_t min, int32_t max);
    // GBK, declaring "gb2312".
    static bool WriteHtml(const std::filesystem::path& file, std::string_view html);

    static bool SaveConditions(const std::filesystem::path& file,
                               const std::vector<TGroupCondition>& conditions);
    // Every non-empty line must be a condition; otherwise nothing is loaded.
    static bool LoadConditions(const std::filesystem::path& file,
                               std::vector<TGroupCondition>& conditions, std::string& message);

    static std::string DoneMessage(int64_t count);
};

} // namespace velquor
