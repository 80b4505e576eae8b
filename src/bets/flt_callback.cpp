/*
 * Keeps its own copy of the bets a filter run removed, each with a tick flag, and keeps ticked_
 * equal to the number of set flags through every change. Query and SetTicked add ticks, ClearTicks
 * and DeleteTicked reset them, Sort orders the list once, and Save writes the bet texts one per
 * line. Recycle appends the ticked bets to another store and then drops them from the list.
 */
#include "bets/flt_callback.h"

#include <algorithm>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/lot_func.h"
#include "core/text_codec.h"

namespace velquor {

TFltCallback::TFltCallback(const TChipStream& filterStore) {
    const TArrBinChipF all = filterStore.GetAll();
    bets_.reserve(all.size());
    for (const auto& r : all) bets_.push_back({r, false});
}

std::string TFltCallback::Text(size_t i) const {
    return i < bets_.size() ? TAChipFunc::BinToGroupText(bets_[i].Bet) : std::string();
}

void TFltCallback::SetTicked(size_t i, bool on) {
    // The early return on an unchanged flag stops one bet from being counted twice; an index past
    // the end is ignored.
    if (i >= bets_.size() || bets_[i].Ticked == on) return;
    bets_[i].Ticked = on;
    ticked_ += on ? 1 : -1;
}

std::string TFltCallback::Heading() const {
    return "下面的注在本次过滤中被滤除（总计 " + std::to_string(bets_.size()) + " 注， 你选择了 " +
           std::to_string(ticked_) + " 注）";
}

int64_t TFltCallback::Query(std::string_view pattern) {
    TBinChipF bits;
    bits.fill(kBitAll); // positions the pattern does not reach take any code
    TAChipFunc::BracketToBin(pattern, bits);
    int64_t covered = 0;
    for (size_t i = 0; i < bets_.size(); ++i) {
        // Query only adds ticks: bets outside the pattern keep the flag they had, so the returned
        // count can differ from TickedCount.
        if (!TSupLotFunc::Covers(bits, bets_[i].Bet)) continue;
        ++covered;
        SetTicked(i, true);
    }
    return covered;
}

void TFltCallback::ClearTicks() {
    for (auto& e : bets_) e.Ticked = false;
    ticked_ = 0;
}

void TFltCallback::Sort() {
    if (sorted_) return;
    // stable_sort keeps bets that compare equal in their record order.
    std::stable_sort(bets_.begin(), bets_.end(), [](const TEntry& a, const TEntry& b) {
        return TLotFunc::CompareBin(a.Bet, b.Bet) < 0;
    });
    sorted_ = true;
}

int64_t TFltCallback::DeleteTicked() {
    const int64_t removed = ticked_;
    std::erase_if(bets_, [](const TEntry& e) { return e.Ticked; });
    ticked_ = 0;
    return removed;
}

bool TFltCallback::Save(const std::filesystem::path& file) const {
    std::vector<std::string> lines;
    lines.reserve(bets_.size());
    for (size_t i = 0; i < bets_.size(); ++i) lines.push_back(Text(i));
    return SaveFileAtomic(file, JoinLinesCrLf(lines)); // bet texts are ASCII, so already GBK
}

TOpResult TFltCallback::Recycle(TChipStream& current) {
    if (ticked_ == 0) return TOpResult::Refused(kMsgNothingTicked);
    int64_t recycled = 0;
    // Walking from the last index down means the bottom ticked bet is appended first.
    for (size_t i = bets_.size(); i-- > 0;) {
        if (!bets_[i].Ticked) continue;
        current.AddBin(bets_[i].Bet);
        ++recycled;
    }
    DeleteTicked();
    return TOpResult::Done("本次总计回收投注数：" + std::to_string(recycled) + "注");
}

} // namespace velquor
