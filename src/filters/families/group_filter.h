// Filters that test a bet indicator over a chosen group of matches: the six
// grouped filters sharing one class, the difference of one indicator over two
// groups, and the count of matches where the bet plays a ranked code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filters/filter.h"

namespace velquor {

// One group condition: the indicator over the matches of Positions.
struct TCommFltSet {
    int32_t ItemId = 0;
    TPositionSet Positions{};
    int32_t MinVal = 0;
    int32_t MaxVal = 0;
    bool IsDelete = false;
};
using TArrCommFltSet = std::vector<TCommFltSet>;

// One difference condition: the indicator over group A minus over group B.
struct TCommDiffValFltSet {
    int32_t ItemId = 0;
    TPositionSet PositionsA{};
    TPositionSet PositionsB{};
    int32_t MinVal = 0;
    int32_t MaxVal = 0;
    bool IsDelete = false;
};
using TArrCommDiffValFltSet = std::vector<TCommDiffValFltSet>;

// One rank condition: per match the codes that count, as bits of the
// stored form (1, 2, 8 for codes 0, 1, 3).
struct TShotNumSet {
    TBinChipF CodeMask{};
    bool IsDelete = false;
    int32_t MinVal = 0;
    int32_t MaxVal = 0;
};
using TArrShotNumSet = std::vector<TShotNumSet>;

// The parts of a group or difference condition line: optional mode prefix
// (any "?|"; delete when it starts with "D" or "d"), indicator name, ":",
// positions, ":", minimum, "~", maximum (at most 10 characters).
struct TGroupLineParts {
    bool HasMode = false;
    bool IsDelete = false;
    std::string_view Indicator;
    std::string_view Positions; // everything between the first and second ":"
    int32_t MinVal = 0;
    int32_t MaxVal = 0;
};
// False with a message for a line that does not have that form; the
// indicator name is not looked up here.
bool SplitGroupLine(std::string_view line, TGroupLineParts& parts, std::string& error);
// "Y" puts a match in the group; only the first 14 characters count.
TPositionSet PositionsOf(std::string_view text);

// The value of an indicator over a group of matches, computed without
// allocating: the bit masks of the current bet when they allow it, else the
// code record.
class TGroupValue {
public:
    TGroupValue() = default;
    TGroupValue(int32_t id, const TPositionSet& positions);
    int32_t Of(const TCurrentBet& bet) const;
    int32_t Of(const TBinChipF& bits) const;

private:
    int32_t id_ = 0;
    uint16_t group_ = 0; // bit i = match i + 1
    TSelection selection_{};
    bool countsOnly_ = false; // the value follows from code counts in the group
};

// "分组场次过滤" and, through its subclasses, the five other grouped filters.
class TCommGroupFilter : public TSupFilter {
public:
    TCommGroupFilter() : TCommGroupFilter("分组场次过滤", 0, 0) {}

    TArrCommFltSet Items;
    int32_t Kind = 0;        // which indicator list the dialog offers
    int32_t ValueOffset = 0; // added to a value to index the aide's histogram

    void Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) override;
    void Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) override;
    bool Prepare() override;
    int AutoRange(std::vector<std::string>& conditions, const TFilterSample& sample) override;
    bool ThreadSafe() const override { return true; }

protected:
    TCommGroupFilter(std::string name, int32_t kind, int32_t valueOffset)
        : TSupFilter(std::move(name)), Kind(kind), ValueOffset(valueOffset) {}

private:
    std::vector<TGroupValue> values_; // one per item
};

class TCodeSumFilter : public TCommGroupFilter {
public:
    TCodeSumFilter() : TCommGroupFilter("号码和值过滤", 1, 0) {}
};

class TSeqCodeCountFilter : public TCommGroupFilter {
public:
    TSeqCodeCountFilter() : TCommGroupFilter("连续场次过滤", 2, 0) {}
};

class TDDSFilter : public TCommGroupFilter {
public:
    TDDSFilter() : TCommGroupFilter("断点过滤", 3, 0) {}
};

class TCodeDisFilter : public TCommGroupFilter {
public:
    TCodeDisFilter() : TCommGroupFilter("号码间隔过滤", 4, 0) {}
};

// Its differences run from -14 to 14.
class TCodeDiffFilter : public TCommGroupFilter {
public:
    TCodeDiffFilter() : TCommGroupFilter("胜平负场数差过滤", 5, 14) {}
};

// "分组场次差值过滤".
class TFzDiffValFilter : public TSupFilter {
public:
    TFzDiffValFilter() : TSupFilter("分组场次差值过滤") {}

    TArrCommDiffValFltSet Items;

    // Differences run from -42 to 42.
    static constexpr int32_t kHistogramOffset = 42;

    void Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) override;
    void Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) override;
    bool Prepare() override;
    int AutoRange(std::vector<std::string>& conditions, const TFilterSample& sample) override;
    bool ThreadSafe() const override { return true; }

private:
    int32_t ValueOf(size_t index, const TCurrentBet& bet) const {
        return values_[index].a.Of(bet) - values_[index].b.Of(bet);
    }
    struct TPair {
        TGroupValue a, b;
    };
    std::vector<TPair> values_;
};

// "首次末选过滤".
class TRankFilter : public TSupFilter {
public:
    TRankFilter() : TSupFilter("首次末选过滤") {}

    TArrShotNumSet Items;

    void Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) override;
    void Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) override;
    bool Prepare() override;
    bool ThreadSafe() const override { return true; }

    // The number of matches where the bet plays a code of the mask.
    static int32_t CountIn(const TBinChipF& codeMask, const TBinChipF& bits);
    // Per match the codes whose selection character is "Y" or "y"; empty
    // masks when the two texts differ in length.
    static TBinChipF MaskOf(std::string_view codes, std::string_view selection);
};

} // namespace velquor
