/*
 * Bet sets indexed from 0 to maxIndex_. TLotChip keeps one on/off byte per index, allocated on the
 * first Include or Fill(true), while TLotIntChip keeps a count per index from construction. Every
 * change ignores an index outside the range, and every read treats it as absent.
 */
#include "core/lot_chip.h"

#include <algorithm>
#include <string>

#include "core/a_chip_func.h"

namespace velquor {

// A size of 0 or less still gives one index, 0.
TLotChip::TLotChip(int32_t size) : maxIndex_(std::max<int32_t>(size, 1) - 1) {}

bool TLotChip::Contains(int32_t index) const {
    return InRange(index) && !flags_.empty() && flags_[index] != 0;
}

void TLotChip::Include(int32_t index) {
    if (!InRange(index)) return;
    // Lazy allocation: an empty flags_ means no bet is included, which is why Contains and Exclude
    // check for it first.
    if (flags_.empty()) flags_.assign(static_cast<size_t>(maxIndex_) + 1, 0);
    flags_[index] = 1;
}

void TLotChip::Exclude(int32_t index) {
    if (InRange(index) && !flags_.empty()) flags_[index] = 0;
}

void TLotChip::Clear() {
    std::fill(flags_.begin(), flags_.end(), 0);
}

void TLotChip::Fill(bool value) {
    // Fill(false) on a set that was never allocated leaves it unallocated, which already reads as
    // empty.
    if (!value && flags_.empty()) return;
    flags_.assign(static_cast<size_t>(maxIndex_) + 1, value ? 1 : 0);
}

void TLotChip::IncludeText(std::string_view text) {
    if (text.find('(') == std::string_view::npos) {
        Include(TextIndex(text));
        return;
    }
    // Each single bet expanded from the bracket text is included; Include drops any index outside
    // the range.
    TAChipFunc::ExpandText(text, [this](std::string_view single) { Include(TextIndex(single)); });
}

TLotIntChip::TLotIntChip(int32_t size)
    : TLotChip(size), counts_(static_cast<size_t>(maxIndex_) + 1, 0) {}

bool TLotIntChip::Contains(int32_t index) const {
    return InRange(index) && counts_[index] > 0;
}

void TLotIntChip::Include(int32_t index) {
    // Each Include adds one, so the count is how many times the index was included; Exclude drops
    // it to zero at once.
    if (InRange(index)) ++counts_[index];
}

void TLotIntChip::Exclude(int32_t index) {
    if (InRange(index)) counts_[index] = 0;
}

void TLotIntChip::Clear() {
    std::fill(counts_.begin(), counts_.end(), 0);
}

bool TLotIntChip::AtLeast(int32_t index, int32_t k) const {
    return InRange(index) && counts_[index] >= k;
}

// Fills list and counts in step, in index order, with only the indices whose count is positive.
void TLotIntChip::ToList(std::vector<std::string>& list, TIntArrayChip& counts) const {
    list.clear();
    counts.clear();
    for (int32_t i = 0; i <= maxIndex_; ++i) {
        if (counts_[i] > 0) {
            list.push_back(IndexText(i));
            counts.push_back(counts_[i]);
        }
    }
}

} // namespace velquor
