/*
 * The common filter and its page model. The filter text is a list of "name:min~max" conditions
 * separated by ';' or line breaks. Prepare parses them into Items with tolerance flags taken from
 * ErrNames. Evaluate counts the out-of-range tolerant conditions of a bet, and a failure of any
 * non-tolerant condition gives kCommHardFailure instead. TCommFilter adds a path that reads values
 * straight from bet masks, one bet or a whole block at a time, and falls back to the base path
 * when an indicator has no mask form or a bet is not plain. AutoRange fits each condition's range
 * to a sample. TCommFltPageModel converts the fixed 15-row page to and from the filter text and
 * tolerance text.
 */
#include "filters/comm_filter.h"

#include <algorithm>
#include <charconv>

#include "core/str_util.h"
#include "core/text_codec.h"

namespace velquor {

namespace {

// The whole string must be a number: "", "12a" and "+5" all give false, since from_chars accepts
// no leading '+'.
bool ToInt(std::string_view s, int32_t& v) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

std::vector<std::string> SemicolonLines(std::string_view text) {
    std::string lines(text);
    // Each ';' becomes CR LF; the next search starts at p + 2, past the inserted pair. For
    // example, "a:1~2;b:3~4" becomes two lines.
    for (size_t p = lines.find(';'); p != std::string::npos; p = lines.find(';', p + 2))
        lines.replace(p, 1, "\r\n");
    return SplitLines(lines);
}

} // namespace

TCommFilterBase::TCommFilterBase() : TFilter(std::string(kCommonFilterName)) {
    InTotalErr = true;
}

// When the user runs a scheme despite a malformed line, the conditions
// before it still judge the bets.
void TCommFilterBase::KeepParsed(size_t count) {
    Items.resize(count);
    Conditions.resize(count);
}

bool TCommFilterBase::Prepare() {
    OneErrCap = false;
    Conditions = SemicolonLines(Text);
    Items.assign(Conditions.size(), {});
    for (size_t i = 0; i < Conditions.size(); ++i) {
        const std::string& line = Conditions[i];
        const size_t colon = line.find(':');
        const size_t tilde = line.find('~');
        // A line is refused when it contains '|', lacks ':' or '~', or has '~' before ':';
        // tolerance is set only through ErrNames, not in the line itself.
        if (line.find('|') != std::string::npos || colon == std::string::npos ||
            tilde == std::string::npos || tilde < colon) {
            initError_ = "过滤条件“" + QuoteInput(line) + "”格式错误";
            KeepParsed(i);
            return false;
        }
        const std::string name = line.substr(0, colon);
        TItem& item = Items[i];
        item.ItemId = IdOf(name);
        if (!ToInt(std::string_view(line).substr(colon + 1, tilde - colon - 1), item.MinVal) ||
            !ToInt(std::string_view(line).substr(tilde + 1, 10), item.MaxVal)) {
            initError_ = "过滤条件“" + QuoteInput(line) + "”的范围不是数字";
            KeepParsed(i);
            return false;
        }
        item.CanErr = IsTolerant(name, ErrNames);
    }
    return true;
}

void TCommFilterBase::Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) {
    // supErrCount is always 0 for this filter; only errCount carries the result.
    supErrCount = 0;
    int32_t count = 0;
    for (size_t i = 0; i < Items.size(); ++i) {
        const int32_t v = ValueOf(i, bet);
        if (v >= Items[i].MinVal && v <= Items[i].MaxVal) continue;
        if (!Items[i].CanErr) {
            // The first non-tolerant failure ends the loop, discarding the tolerant failures
            // counted so far.
            count = kCommHardFailure;
            break;
        }
        ++count;
    }
    errCount = count;
}

bool TCommFilter::Prepare() {
    // Cleared before parsing so entries from an earlier Prepare never survive. On a parse error
    // the fast entries cover just the items kept.
    fast_.clear();
    const bool ok = TCommFilterBase::Prepare();
    for (const auto& item : Items) {
        const auto value = TLotFunc::MaskIndicatorFor(item.ItemId);
        // One indicator without a mask form empties fast_ entirely, which sends every bet to the
        // base path.
        if (!value) {
            fast_.clear();
            break;
        }
        fast_.push_back({value, item.ItemId, item.MinVal, item.MaxVal, item.CanErr});
    }
    return ok;
}

void TCommFilter::Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) {
    // The mask path is used only for plain bets, and only when every item has a fast entry.
    if (!bet.Masks.Plain || fast_.size() != Items.size()) {
        TCommFilterBase::Evaluate(bet, errCount, supErrCount);
        return;
    }
    supErrCount = 0;
    int32_t count = 0;
    for (const TFast& f : fast_) {
        const int32_t v = f.Value(bet.Masks);
        if (v >= f.MinVal && v <= f.MaxVal) continue;
        if (!f.CanErr) {
            count = kCommHardFailure;
            break;
        }
        ++count;
    }
    errCount = count;
}

void TCommFilter::EvaluateBlock(const TBetBlock& block, int32_t* errCounts, int32_t* supErrCounts) {
    if (!HasBlockPath()) {
        // Without the block path, each bet goes through the generic per-bet
        // TFilter::EvaluateBlock.
        TFilter::EvaluateBlock(block, errCounts, supErrCounts);
        return;
    }
    constexpr int64_t kCap = TBetBlock::kCapacity;
    const int64_t n = block.Count;
    // Evaluate stops at the first failed condition without tolerance and
    // gives the hard count whatever failed before it. So the conditions
    // without tolerance go first, each on the bets that passed the ones
    // before (their masks moved together), and the tolerant ones count only
    // on the bets that passed them all.
    static_assert(kCap <= 65536);
    // Bits 0–15, 16–31 and 32–47 hold block.Of[0], Of[1] and Of[3]. The static_assert keeps the
    // index within its 16 bits.
    uint64_t masks[kCap]; // the bet's index in the block in bits 48-63
    int32_t counts[kCap];
    for (int64_t i = 0; i < n; ++i)
        masks[i] = block.Of[0][i] | static_cast<uint64_t>(block.Of[1][i]) << 16 |
                   static_cast<uint64_t>(block.Of[3][i]) << 32 | static_cast<uint64_t>(i) << 48;
    // live counts the bets still passing. KeepInRange returns the new count with the surviving
    // masks packed at the front, as the mapping by masks[j] >> 48 below relies on.
    int64_t live = n;
    for (const TFast& f : fast_)
        if (!f.CanErr && live > 0)
            live = TLotFunc::KeepInRange(f.ItemId, masks, live, f.MinVal, f.MaxVal);
    // Only survivors get counts, and AddOutOfRange adds to them for each tolerant condition that
    // is out of range.
    std::fill(counts, counts + live, 0);
    for (const TFast& f : fast_)
        if (f.CanErr && live > 0)
            TLotFunc::AddOutOfRange(f.ItemId, masks, live, f.MinVal, f.MaxVal, counts);
    // Every bet starts as a hard failure, and only survivors are overwritten with their counts.
    // Bets dropped by a non-tolerant condition therefore keep kCommHardFailure, matching Evaluate.
    std::fill(errCounts, errCounts + n, kCommHardFailure);
    std::fill(supErrCounts, supErrCounts + n, 0);
    for (int64_t j = 0; j < live; ++j) errCounts[masks[j] >> 48] = counts[j];
    if (block.AllPlain) return;
    std::string text;
    // Non-plain bets are recomputed one by one; Evaluate sends them to the base path, and one text
    // buffer is reused for FromBits.
    for (int64_t i = 0; i < n; ++i)
        if (!block.Plain[i])
            Evaluate(TCurrentBet::FromBits(block.BitsOf(i), text), errCounts[i], supErrCounts[i]);
}

// Unlike Evaluate, this counts every out-of-range condition, tolerant or not, and never gives the
// hard failure.
void TCommFilterBase::EvaluateAll(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) {
    supErrCount = 0;
    int32_t count = 0;
    for (size_t i = 0; i < Items.size(); ++i) {
        const int32_t v = ValueOf(i, bet);
        count += v < Items[i].MinVal || v > Items[i].MaxVal;
    }
    errCount = count;
}

// After the base Debug, each failed condition adds one to ErrCount and Total. With showAll,
// passing lines are listed too, each with its value and a flag of 1 when it failed.
void TCommFilterBase::Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) {
    TFilter::Debug(bet, showAll, result);
    for (size_t i = 0; i < Items.size(); ++i) {
        const int32_t v = ValueOf(i, bet);
        const bool failed = v < Items[i].MinVal || v > Items[i].MaxVal;
        if (failed) {
            ++result.ErrCount;
            ++result.Total;
        }
        if (showAll || failed)
            result.Items.push_back({Conditions[i], std::to_string(v), failed ? 1 : 0});
    }
}

// Replaces Text with the given conditions and parses them; a parse error returns 0 with the
// conditions unchanged.
int TCommFilterBase::AutoRange(std::vector<std::string>& conditions, const TFilterSample& sample) {
    std::string text;
    for (const auto& c : conditions) text += c + "\r\n";
    Text = text;
    if (!Prepare()) return 0;
    std::vector<TCurrentBet> bets;
    bets.reserve(sample.Bets.size());
    std::vector<std::string> buffers(sample.Bets.size());
    for (size_t k = 0; k < sample.Bets.size(); ++k)
        bets.push_back(TCurrentBet::FromBits(sample.Bets[k], buffers[k]));
    int changed = 0;
    for (size_t i = 0; i < Items.size() && i < conditions.size(); ++i) {
        // Values from 0 to 315 are counted; anything outside that range is ignored.
        std::vector<int64_t> histogram(316, 0);
        for (const auto& bet : bets) {
            const int32_t v = ValueOf(i, bet);
            if (v >= 0 && v < 316) ++histogram[v];
        }
        const std::string range = TLotFuncBase::AutoInterval(histogram, false, 0, sample.Coverage);
        // An empty interval leaves that condition as it was. Otherwise everything after the colon
        // is replaced, for example "积分和:9~32" becomes "积分和:" followed by the new range.
        if (range.empty()) continue;
        const size_t colon = conditions[i].find(':');
        conditions[i] = conditions[i].substr(0, colon + 1) + range;
        ++changed;
    }
    return changed;
}

const std::array<TCommRowSpec, 15>& CommFilterRows() {
    // Built once, on the first call. Rows 11 and 14 take Low and High from
    // TLotFunc::IndicatorRange for their indicator; the other rows keep their listed bounds.
    static const std::array<TCommRowSpec, 15> rows = [] {
        auto range = [](std::string_view name, int32_t& lo, int32_t& hi) {
            int mn = 0, mx = 14;
            TLotFunc::IndicatorRange(TLotFunc::NameToId(name), mn, false, mx);
            lo = mn;
            hi = mx;
        };
        std::array<TCommRowSpec, 15> r{{
            {"胜场数", 0, 14, 3, 9},
            {"平场数", 0, 14, 2, 6},
            {"负场数", 0, 14, 2, 8},
            {"连号个数", 0, 13, 2, 6},
            {"断点数", 0, 13, 6, 11},
            {"积分和", 0, 42, 9, 32},
            {"主场连胜", 0, 14, 1, 5},
            {"主场连平", 0, 14, 1, 3},
            {"主场连负", 0, 14, 1, 4},
            {"胜平连号", 0, 14, 2, 10},
            {"邻号间距和", 0, 39, 12, 26},
            {"邻号乘积和", 0, 0, 20, 60},
            {"胜负连号", 0, 14, 2, 10},
            {"平负连号", 0, 14, 0, 6},
            {"号码位积和", 0, 0, 80, 240},
        }};
        range(r[11].Indicator, r[11].Low, r[11].High);
        range(r[14].Indicator, r[14].Low, r[14].High);
        return r;
    }();
    return rows;
}

TCommFltPageModel::TCommFltPageModel() {
    ClearRows();
}

// Unchecks every row but fills Min and Max with defaults only where they are unset, so bounds the
// user entered survive.
void TCommFltPageModel::ClearRows() {
    const auto& specs = CommFilterRows();
    for (int i = 0; i < kRows; ++i) {
        Rows[i].Checked = false;
        if (!Rows[i].Min) Rows[i].Min = specs[i].DefMin;
        if (!Rows[i].Max) Rows[i].Max = specs[i].DefMax;
    }
}

std::string TCommFltPageModel::GetFilterText() const {
    std::string text;
    const auto& specs = CommFilterRows();
    for (int i = 0; i < kRows; ++i) {
        if (!Rows[i].Checked) continue;
        // An unset bound leaves its side empty, as in "胜场数:3~;".
        text += std::string(specs[i].Indicator) + ":" +
                (Rows[i].Min ? std::to_string(*Rows[i].Min) : "") + "~" +
                (Rows[i].Max ? std::to_string(*Rows[i].Max) : "") + ";";
    }
    return text;
}

std::string TCommFltPageModel::GetErrText() const {
    std::string text;
    const auto& specs = CommFilterRows();
    for (int i = 0; i < kRows; ++i)
        if (CanErrEnabled(i) && Rows[i].CanErr) text += std::string(specs[i].Indicator) + "|";
    return text;
}

void TCommFltPageModel::SetFilterText(std::string_view text) {
    const auto lines = SemicolonLines(text);
    const auto& specs = CommFilterRows();
    for (int i = 0; i < kRows; ++i) {
        const std::string head = std::string(specs[i].Indicator) + ":";
        const std::string* found = nullptr;
        // The first line that starts with "name:" or contains "|name:" decides the row; the row is
        // checked exactly when such a line exists.
        for (const auto& line : lines) {
            if (line.compare(0, head.size(), head) == 0 ||
                line.find("|" + head) != std::string::npos) {
                found = &line;
                break;
            }
        }
        Rows[i].Checked = found != nullptr;
        if (!found) continue;
        const size_t colon = found->find(':');
        const size_t tilde = found->find('~');
        auto pick = [&](std::string_view value, std::optional<int32_t>& slot) {
            int32_t v = 0;
            slot.reset();
            // A bound that is not a number or falls outside the row's Low..High is left unset
            // rather than clamped.
            if (ToInt(value, v) && v >= specs[i].Low && v <= specs[i].High) slot = v;
        };
        // With no '~' after the colon, both bounds are cleared and the row stays checked.
        if (tilde == std::string::npos || tilde < colon) {
            Rows[i].Min.reset();
            Rows[i].Max.reset();
            continue;
        }
        pick(std::string_view(*found).substr(colon + 1, tilde - colon - 1), Rows[i].Min);
        pick(std::string_view(*found).substr(tilde + 1, 10), Rows[i].Max);
    }
}

void TCommFltPageModel::SetErrText(std::string_view text) {
    const auto& specs = CommFilterRows();
    for (int i = 0; i < kRows; ++i)
        Rows[i].CanErr = text.find(std::string(specs[i].Indicator) + "|") != std::string_view::npos;
}

void TCommFltPageModel::ToggleAllChecked() {
    // Both toggles follow row 0: when it is off, all rows are switched on; otherwise all are
    // switched off.
    const bool on = !Rows[0].Checked;
    for (auto& r : Rows) r.Checked = on;
}

void TCommFltPageModel::ToggleAllCanErr() {
    const bool on = !Rows[0].CanErr;
    for (auto& r : Rows) r.CanErr = on;
}

bool TCommFltPageModel::AnyChecked() const {
    for (const auto& r : Rows)
        if (r.Checked) return true;
    return false;
}

int TCommFltPageModel::RunBatchAide(const TFilterSample& sample) {
    std::vector<std::string> list;
    for (const auto& line : SemicolonLines(GetFilterText())) list.push_back(line);
    TCommFilter filter;
    // Ranges are fitted for the checked rows' lines only, using a fresh TCommFilter.
    const int changed = filter.RunAutoRange(list, sample);
    if (changed > 0) {
        std::string text;
        for (const auto& line : list) text += line + ";";
        // Written back through SetFilterText, which checks the rows again and leaves unset any
        // fitted bound outside a row's Low..High.
        SetFilterText(text);
    }
    return changed;
}

} // namespace velquor
