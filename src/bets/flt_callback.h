// Recycling: the bets the last filter run removed, listed with a tick each;
// ticked bets go back to the end of the current result.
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

inline constexpr std::string_view kMsgNothingTicked = "对不起，请先选择您要回收的投注！";
inline constexpr std::string_view kDefaultRecycleFileName = "过滤结果";

class TFltCallback {
public:
    // A copy of the filter result; the store itself is never changed.
    explicit TFltCallback(const TChipStream& filterStore);

    size_t Count() const { return bets_.size(); }
    const TBinChipF& Bet(size_t i) const { return bets_[i].Bet; }
    std::string Text(size_t i) const;
    bool Ticked(size_t i) const { return i < bets_.size() && bets_[i].Ticked; }
    void SetTicked(size_t i, bool on);
    int64_t TickedCount() const { return ticked_; }
    // "下面的注在本次过滤中被滤除（总计 n 注， 你选择了 m 注）"
    std::string Heading() const;

    // Ticks every listed bet inside the pattern ("*" any code); returns how
    // many bets the pattern covers.
    int64_t Query(std::string_view pattern);
    void ClearTicks();
    // Record order; the list is sorted once.
    bool Sorted() const { return sorted_; }
    void Sort();
    // Removes the ticked bets from the list only; returns how many.
    int64_t DeleteTicked();
    bool Save(const std::filesystem::path& file) const;
    // Appends the ticked bets, from the bottom of the list up, to the end of
    // the current result and takes them off the list.
    TOpResult Recycle(TChipStream& current);

private:
    struct TEntry {
        TBinChipF Bet;
        bool Ticked;
    };
    std::vector<TEntry> bets_;
    int64_t ticked_ = 0;
    bool sorted_ = false;
};

} // namespace velquor
