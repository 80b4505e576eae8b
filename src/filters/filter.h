// What a filter is: conditions on a single bet, error tolerances, and the
// detailed outcome used by simulation and validation.
#pragma once

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/lot_func.h"
#include "core/lottery.h"

namespace velquor {

// The bet under test, handed to every filter of a scheme. Its code text and
// code record are derived on first use, once per bet; each worker of a run
// has its own.
class TCurrentBet {
public:
    TBinChipF Bits{};
    TBetMasks Masks;

    // The text must outlive the bet.
    static TCurrentBet FromText(std::string_view text);
    // textBuffer receives the code text when a filter asks for it.
    static TCurrentBet FromBits(const TBinChipF& bits, std::string& textBuffer);

    std::string_view Text() const;
    const TBinChipD& Codes() const {
        if (!haveCodes_) {
            codes_ = BinToCodes(Bits);
            haveCodes_ = true;
        }
        return codes_;
    }

private:
    mutable std::string_view text_;
    mutable std::string* textBuffer_ = nullptr;
    mutable TBinChipD codes_{};
    mutable bool haveText_ = false;
    mutable bool haveCodes_ = false;
};

// A run of bets unpacked once for every filter of a scheme: the records as
// they are in the store and, per bet, the matches holding each code.
struct TBetBlock {
    static constexpr int64_t kCapacity = 1024;
    int64_t Count = 0;
    const uint8_t* Records = nullptr; // Count records of kMatches bytes
    uint16_t Of[4][kCapacity];
    bool Plain[kCapacity];
    bool AllPlain = true;

    void Load(const uint8_t* records, int64_t count);
    TBinChipF BitsOf(int64_t i) const {
        TBinChipF bits;
        std::memcpy(bits.data(), Records + i * kMatches, kMatches);
        return bits;
    }
};

struct TOneDebugResult {
    std::string Condition;
    std::string Value;
    int32_t Verdict = 0; // 0 met, 1 failed, 2 failed beyond the over-tolerance
};

struct TDebugResult {
    std::string Name;
    std::vector<TOneDebugResult> Items;
    std::string Info;
    int32_t ErrCount = 0;
    int32_t SupErrCount = 0;
    int32_t Total = 0;
};

// A sample of bets for the batch aide, with the share of them a range is to
// keep, in hundredths of a percent (9500 = 95 %).
struct TFilterSample {
    TArrBinChipF Bets;
    int64_t Coverage = 10000;
};

class TFilter;

// Opens a filter's own dialog; the desktop program supplies one.
class TFilterEditor {
public:
    virtual ~TFilterEditor() = default;
    virtual bool EditFilter(TFilter& filter) = 0;
};

class TFilter {
public:
    TFilter() = default;
    explicit TFilter(std::string name) : Name(std::move(name)) {}
    virtual ~TFilter() = default;
    TFilter(const TFilter&) = delete;
    TFilter& operator=(const TFilter&) = delete;

    std::string Name = "过滤";
    std::string Text;
    bool InTotalErr = false;
    bool CanErr = false;
    int32_t ErrMin = 0;
    int32_t ErrMax = 0;
    bool CanSupErr = false;
    int32_t SupErrMin = 0;
    int32_t SupErrMax = 0;
    bool OneErrCap = true;

    // Failed conditions and failed condition groups of the bet.
    virtual void Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) = 0;
    virtual void Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result);
    // The filter's own dialog on Text; true when the user confirmed.
    virtual bool Edit(TFilterEditor* editor) = 0;
    virtual bool Answers() const = 0;
    // Builds the evaluation structures from Text; false when it is malformed.
    virtual bool Prepare() = 0;
    virtual bool ParseText() { return true; }
    virtual void EvaluateAll(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) {
        Evaluate(bet, errCount, supErrCount);
    }
    // Rewrites the value ranges of the conditions from a sample of bets;
    // returns the number of conditions changed.
    virtual int AutoRange(std::vector<std::string>& /*conditions*/,
                          const TFilterSample& /*sample*/) {
        return 0;
    }
    // Evaluate may run on several threads at once (it reads only what
    // Prepare built).
    virtual bool ThreadSafe() const { return false; }
    // EvaluateBlock is worth calling: true only where it is faster than
    // Evaluate bet by bet and free of side effects, since a scheme judged in
    // blocks evaluates every filter on every bet of the block.
    virtual bool HasBlockPath() const { return false; }
    // Evaluate on each bet of the block into errCounts[i], supErrCounts[i].
    virtual void EvaluateBlock(const TBetBlock& block, int32_t* errCounts, int32_t* supErrCounts);
    // The common filter keeps a tolerance text of its own in the scheme.
    virtual std::string OwnToleranceText() const { return {}; }
    virtual void SetOwnToleranceText(std::string_view) {}

    bool Init();
    int32_t GetErrCount(const TCurrentBet& bet);
    void GetDebugResult(const TCurrentBet& bet, bool showAll, TDebugResult& result);
    int32_t GetErrCountAll(const TCurrentBet& bet);
    int32_t GetRawErrCount(const TCurrentBet& bet, int which);
    // The count GetErrCount gives for what Evaluate found.
    int32_t ApplyTolerance(int32_t e, int32_t s) const {
        if (CanErr) e = (e >= ErrMin && e <= ErrMax) ? 0 : (e == 0 ? 1 : e);
        if (CanSupErr)
            s = (s >= SupErrMin && s <= SupErrMax) ? 0 : (s == 0 ? 1 : s);
        else
            s = 0;
        const int64_t r = static_cast<int64_t>(e) + s;
        if (r > 1 && OneErrCap) return 1;
        return static_cast<int32_t>(r < INT32_MAX ? r : INT32_MAX);
    }
    bool IsOverErr(int32_t count) const { return count > ErrMax || (!CanErr && count > 0); }
    int RunAutoRange(std::vector<std::string>& conditions, const TFilterSample& sample);

    // Why the last Init failed, for the messages around it.
    const std::string& InitError() const { return initError_; }

    // "E|0-2", "S|1-3": letter, "|", minimum, "-", maximum.
    static bool ParseErrLine(std::string_view line, char letter, int32_t& min, int32_t& max);
    // One-line storage of a multi-line text: CR becomes ";", the LF after it 0x07.
    static std::string EncodeText(std::string_view text);
    static std::string DecodeText(std::string_view text);

protected:
    std::string initError_;
};

// Base of every advanced filter: Text split into condition lines.
class TSupFilter : public TFilter {
public:
    using TFilter::TFilter;
    std::vector<std::string> Conditions;

    void Evaluate(const TCurrentBet&, int32_t& errCount, int32_t& supErrCount) override {
        errCount = supErrCount = 0;
    }
    void Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) override {
        TFilter::Debug(bet, showAll, result);
    }
    bool Edit(TFilterEditor* editor) override { return editor ? editor->EditFilter(*this) : true; }
    bool Answers() const override { return true; }
    bool Prepare() override {
        CanSupErr = false;
        return true;
    }
    bool ParseText() override;
};

// A scheme entry whose name names no filter here (a plug-in of another
// installation, say): kept and written back as it was, but it cannot judge
// a bet, so it refuses to be made ready.
class TPlaceholderFilter : public TFilter {
public:
    using TFilter::TFilter;
    void Evaluate(const TCurrentBet&, int32_t& errCount, int32_t& supErrCount) override {
        errCount = supErrCount = 0;
    }
    bool Edit(TFilterEditor*) override { return false; }
    bool Answers() const override { return true; }
    bool Prepare() override;
};

} // namespace velquor
