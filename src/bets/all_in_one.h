// Merging bets: lines gathered from result files and the current result are
// expanded and counted over the whole space; the bets whose count lies in a
// range can replace the current result.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bets/op_result.h"
#include "core/lottery.h"

namespace velquor {

class TChipStream;
class TProgress;

inline constexpr std::string_view kMsgMergeTooFew = "当前投注结果小于2注，无法进行合并处理！";
inline constexpr std::string_view kMsgCurrentEmpty = "对不起，当前投注结果为空！";
inline constexpr std::string_view kMsgMergedEmpty = "对不起，合并后的投注结果为空！";
inline constexpr std::string_view kMsgFileMissing = "对不起，文件不存在：";

class TAllInOne {
public:
    struct TMergedBet {
        int32_t Index; // the bet index
        int32_t Count;
    };
    enum class TSortKey { Bet, Count };

    const TArrBinChipF& Sources() const { return sources_; }
    std::string SourceText(size_t line) const;
    // Appends every record of a result file; false with the message when the
    // file is missing or refused, nothing being added then.
    bool AddFile(const std::filesystem::path& file, std::string& message);
    // Refused when the current result is empty.
    TOpResult AddCurrent(const TChipStream& current);
    void AddText(std::string_view text);
    void ClearSources() { sources_.clear(); }
    bool SaveSources(const std::filesystem::path& file) const;

    // Counts every single bet of every line. A single bet with an empty
    // position (or code 2) is no bet of the space and is left out.
    // Cancelling keeps the merged list as it was.
    TOpResult Merge(TProgress* progress);
    // The same count into merged, leaving this object alone, so that it can
    // run on a worker while the lines are shown; SetMerged then takes it.
    TOpResult Count(TProgress* progress, std::vector<TMergedBet>& merged) const;
    void SetMerged(std::vector<TMergedBet> merged) { merged_ = std::move(merged); }
    // In ascending bet order until sorted otherwise.
    const std::vector<TMergedBet>& Merged() const { return merged_; }
    void SortMerged(TSortKey key, bool descending);
    // Replaces the store by the merged bets whose count lies in min..max, in
    // the merged list's order.
    TOpResult ReturnTo(TChipStream& store, int32_t min, int32_t max) const;

private:
    TArrBinChipF sources_;
    std::vector<TMergedBet> merged_;
};

} // namespace velquor
