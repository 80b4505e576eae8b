// The common filter ("常用过滤"): fifteen indicator ranges on the main
// window's own page. Every failed condition counts; a failed condition
// without a tolerance of its own removes the bet outright.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filters/filter.h"
#include "filters/filter_factory_base.h"

namespace velquor {

// A failed condition with no tolerance: more than any total maximum allows.
inline constexpr int32_t kCommHardFailure = 999999;

class TCommFilterBase : public TFilter {
public:
    TCommFilterBase();

    struct TItem {
        int32_t ItemId = 0;
        int32_t MinVal = 0;
        int32_t MaxVal = 0;
        bool CanErr = false;
    };
    std::vector<std::string> Conditions;
    std::vector<TItem> Items;
    // Names of the tolerant conditions, each followed by "|".
    std::string ErrNames;

    // A condition is tolerant when its indicator name occurs in the
    // tolerance text; the "|" after the last name may be missing.
    static bool IsTolerant(std::string_view name, std::string_view errNames) {
        return !name.empty() && errNames.find(name) != std::string_view::npos;
    }

    void Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) override;
    void Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) override;
    bool Edit(TFilterEditor*) override { return true; } // the page is the editor
    bool Answers() const override { return true; }
    bool Prepare() override;
    void EvaluateAll(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) override;
    int AutoRange(std::vector<std::string>& conditions, const TFilterSample& sample) override;
    std::string OwnToleranceText() const override { return ErrNames; }
    void SetOwnToleranceText(std::string_view text) override { ErrNames = text; }
    bool ThreadSafe() const override { return true; }

protected:
    void KeepParsed(size_t count);
    virtual int32_t ValueOf(size_t index, const TCurrentBet& bet) const = 0;
    virtual int32_t IdOf(std::string_view name) const = 0;
};

class TCommFilter : public TCommFilterBase {
public:
    bool Prepare() override;
    // The hot path: indicator values straight from the bet's code masks.
    void Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) override;
    // Row by row over the block; bets that are not plain go bet by bet.
    bool HasBlockPath() const override { return fast_.size() == Items.size(); }
    void EvaluateBlock(const TBetBlock& block, int32_t* errCounts, int32_t* supErrCounts) override;

protected:
    int32_t ValueOf(size_t index, const TCurrentBet& bet) const override {
        return TLotFunc::IndicatorOfMasks(Items[index].ItemId, bet.Masks, bet.Bits);
    }
    int32_t IdOf(std::string_view name) const override { return TLotFunc::NameToId(name); }

private:
    struct TFast {
        TLotFunc::TMaskIndicator Value;
        int32_t ItemId;
        int32_t MinVal, MaxVal;
        bool CanErr;
    };
    std::vector<TFast> fast_; // empty when some condition has no mask form
};

// One row of the common-filter page.
struct TCommRowSpec {
    std::string_view Indicator;
    int32_t Low, High; // the values its lists offer
    int32_t DefMin, DefMax;
};

// The fifteen rows in page order.
const std::array<TCommRowSpec, 15>& CommFilterRows();

// What the page holds and decides, without the widgets.
class TCommFltPageModel {
public:
    struct TRow {
        bool Checked = false;
        std::optional<int32_t> Min, Max; // no value: the list has no selection
        bool CanErr = false;
    };
    static constexpr int kRows = 15;

    TCommFltPageModel();
    std::array<TRow, kRows> Rows;

    // "胜场数:3~9;积分和:9~32;" for the checked rows; empty when none.
    std::string GetFilterText() const;
    // "胜场数|积分和|" for the rows whose tolerance box is enabled and checked.
    std::string GetErrText() const;
    void SetFilterText(std::string_view text);
    void SetErrText(std::string_view text);
    void ClearRows();
    void SetErrAllowed(bool on) { errAllowed_ = on; }
    bool ErrAllowed() const { return errAllowed_; }
    bool RangeEnabled(int row) const { return Rows[row].Checked; }
    bool CanErrEnabled(int row) const { return Rows[row].Checked && errAllowed_; }
    // "选择" and "容错": every row takes the opposite of row 1's state.
    void ToggleAllChecked();
    void ToggleAllCanErr();
    bool AnyChecked() const;

    // The batch aide on the checked rows: new ranges from the sample.
    // Returns the number of conditions changed; 0 leaves the rows.
    int RunBatchAide(const TFilterSample& sample);

private:
    bool errAllowed_ = false;
};

} // namespace velquor
