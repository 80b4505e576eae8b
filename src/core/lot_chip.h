// Sets of single bets over the whole space, one entry per bet index.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/lottery.h"

namespace velquor {

class TLotChip {
public:
    explicit TLotChip(int32_t size = kSpaceSize);
    virtual ~TLotChip() = default;

    int32_t MaxIndex() const { return maxIndex_; }

    virtual bool Contains(int32_t index) const;
    virtual void Include(int32_t index);
    virtual void Exclude(int32_t index);
    virtual void Clear();

    void Fill(bool value);
    bool ContainsBin(const TBinChipD& codes) const { return Contains(BinIndex(codes)); }
    void IncludeBin(const TBinChipD& codes) { Include(BinIndex(codes)); }
    // A text with "(" is expanded and every single bet of it is included.
    void IncludeText(std::string_view text);

protected:
    bool InRange(int32_t index) const { return index >= 0 && index <= maxIndex_; }

    int32_t maxIndex_;
    std::vector<uint8_t> flags_;
};

class TLotIntChip : public TLotChip {
public:
    explicit TLotIntChip(int32_t size = kSpaceSize);

    bool Contains(int32_t index) const override;
    void Include(int32_t index) override;
    void Exclude(int32_t index) override;
    void Clear() override;

    bool AtLeast(int32_t index, int32_t k) const;
    int32_t Count(int32_t index) const { return InRange(index) ? counts_[index] : 0; }
    void ToList(std::vector<std::string>& list, TIntArrayChip& counts) const;

private:
    std::vector<int32_t> counts_;
};

} // namespace velquor
