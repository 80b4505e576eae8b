/*
 * Parses the condition lines of the grouped, difference and rank filters and counts, for each bet,
 * how many of them it fails. Prepare splits each line with SplitGroupLine, or with its own parser
 * for rank lines. It fills Items, and for grouped and difference lines also fills values_ in step,
 * so values_[i] always serves Items[i]. Evaluate and Debug then read those values. AutoRange
 * rebuilds Text from an edited list, runs Prepare again, and rewrites each condition's bounds from
 * a histogram over a sample of bets.
 */
#include "filters/families/group_filter.h"

#include <bit>
#include <charconv>

#include "core/lot_func.h"
#include "core/str_util.h"
#include "core/text_codec.h"

namespace velquor {

namespace {

// Takes a number only when the whole trimmed text is one. For example, " 12 " gives 12, while
// "12a" and "" fail.
bool ToInt(std::string_view s, int32_t& v) {
    s = TrimView(s);
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

std::string FormatError(std::string_view line) {
    return "过滤条件“" + QuoteInput(line) + "”格式错误";
}

std::string RangeError(std::string_view line) {
    return "过滤条件“" + QuoteInput(line) + "”的范围不是数字";
}

std::string UnknownIndicator(std::string_view line) {
    return "过滤条件“" + QuoteInput(line) + "”的指标名称不存在";
}

// A keep condition fails outside its range, and a delete condition fails inside it. For example,
// with v = 5 and range 3~9, keep passes and delete fails.
bool Fails(int32_t v, int32_t minVal, int32_t maxVal, bool isDelete) {
    const bool inRange = v >= minVal && v <= maxVal;
    return isDelete ? inRange : !inRange;
}

// The aide's histogram over a sample: one counter per value + offset.
template <class ValueFn>
std::string SampleRange(const TFilterSample& sample, size_t counters, int32_t offset,
                        ValueFn value) {
    // Each bet adds to the counter at value + offset. Values that land outside 0..counters-1 are
    // dropped without being counted.
    std::vector<int64_t> histogram(counters, 0);
    std::string scratch;
    for (const TBinChipF& bits : sample.Bets) {
        const int32_t at = value(TCurrentBet::FromBits(bits, scratch)) + offset;
        if (at >= 0 && static_cast<size_t>(at) < counters) ++histogram[at];
    }
    // An empty result means the sample gave no range, and the caller then leaves the line alone.
    return TLotFuncBase::AutoInterval(histogram, false, offset, sample.Coverage);
}

// Rewrites the bounds of the list's condition lines from the sample; the
// lines keep everything up to their last ":". The tolerance lines that
// ParseText took out of the list stand before the conditions.
template <class ValueFn>
int RewriteRanges(std::vector<std::string>& conditions, const std::vector<std::string>& parsed,
                  size_t items, const TFilterSample& sample, size_t counters, int32_t offset,
                  ValueFn value) {
    // Tolerance lines that ParseText removed sit at the front of the list. For example, 5 lines
    // with 3 parsed conditions give skip = 2, so condition i is line i + 2.
    if (parsed.size() > conditions.size()) return 0;
    const size_t skip = conditions.size() - parsed.size();
    int changed = 0;
    for (size_t i = 0; i < items && i < parsed.size(); ++i) {
        std::string& line = conditions[i + skip];
        // A line edited since parsing no longer matches its item, so it is skipped.
        if (line != parsed[i]) continue;
        const std::string range = SampleRange(
            sample, counters, offset, [&](const TCurrentBet& bet) { return value(i, bet); });
        if (range.empty()) continue;
        // Keeps everything up to the last ":" and replaces the bounds. For example, "胜场数:YYnn:3~9"
        // becomes "胜场数:YYnn:" followed by the new range.
        line = line.substr(0, line.rfind(':') + 1) + range;
        ++changed;
    }
    return changed;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string text;
    // Every line, the last one included, ends with CR LF.
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

int32_t PopCount(uint32_t bits) {
    return std::popcount(bits);
}

} // namespace

bool SplitGroupLine(std::string_view line, TGroupLineParts& parts, std::string& error) {
    // The parts are reset first, so a line that fails leaves no fields from an earlier call.
    parts = {};
    const std::string_view whole = line;
    // Any character before "|" counts as a mode; only "D" or "d" makes the condition a delete
    // condition.
    if (line.size() >= 2 && line[1] == '|') {
        parts.HasMode = true;
        parts.IsDelete = line[0] == 'D' || line[0] == 'd';
        line.remove_prefix(2);
    }
    const size_t colon1 = line.find(':');
    const size_t colon2 = colon1 == std::string_view::npos ? colon1 : line.find(':', colon1 + 1);
    const size_t tilde = colon2 == std::string_view::npos ? colon2 : line.find('~', colon2 + 1);
    // The indicator name must be non-empty, and both colons and the "~" must appear in that order.
    if (colon1 == std::string_view::npos || colon1 < 1 || colon2 == std::string_view::npos ||
        tilde == std::string_view::npos) {
        error = FormatError(whole);
        return false;
    }
    parts.Indicator = line.substr(0, colon1);
    parts.Positions = line.substr(colon1 + 1, colon2 - colon1 - 1);
    if (!ToInt(line.substr(colon2 + 1, tilde - colon2 - 1), parts.MinVal) ||
        !ToInt(line.substr(tilde + 1, 10), parts.MaxVal)) {
        error = RangeError(whole);
        return false;
    }
    return true;
}

TPositionSet PositionsOf(std::string_view text) {
    TPositionSet p{};
    // Only an uppercase "Y" puts a match in the group. Characters past the size of the set are
    // ignored.
    for (size_t i = 0; i < text.size() && i < p.size(); ++i) p[i] = text[i] == 'Y';
    return p;
}

// ---- group value --------------------------------------------------------

TGroupValue::TGroupValue(int32_t id, const TPositionSet& positions) : id_(id) {
    // Builds the same group in two forms: a 0/1 selection for the general indicator routine, and
    // bit i of group_ for the mask path.
    for (int i = 0; i < kMatches; ++i) {
        selection_[i] = positions[i] ? 1 : 0;
        if (positions[i]) group_ |= static_cast<uint16_t>(1u << i);
    }
    switch (id) {
    case TIndicator::Losses:
    case TIndicator::Draws:
    case TIndicator::Wins:
    case TIndicator::WinsDraws:
    case TIndicator::WinsLosses:
    case TIndicator::DrawsLosses:
    case TIndicator::WinsLessDraws:
    case TIndicator::WinsLessLosses:
    case TIndicator::DrawsLessLosses:
    case TIndicator::PointSum:
        // These indicators depend only on how many losses, draws and wins the group holds, so Of
        // can count them from masks.
        countsOnly_ = true;
        break;
    default:
        break;
    }
}

int32_t TGroupValue::Of(const TCurrentBet& bet) const {
    // The mask path is used only for count-based indicators on plain bets; every other case goes
    // through the code record.
    if (!countsOnly_ || !bet.Masks.Plain)
        return TLotFunc::IndicatorMasked(id_, bet.Codes(), selection_);
    // Masks.Of[0], Of[1] and Of[3] hold the matches where the bet plays code 0, 1 or 3. Only the
    // matches inside the group are counted.
    const int32_t c0 = PopCount(bet.Masks.Of[0] & group_);
    const int32_t c1 = PopCount(bet.Masks.Of[1] & group_);
    const int32_t c3 = PopCount(bet.Masks.Of[3] & group_);
    switch (id_) {
    case TIndicator::Losses:
        return c0;
    case TIndicator::Draws:
        return c1;
    case TIndicator::Wins:
        return c3;
    case TIndicator::WinsDraws:
        return c3 + c1;
    case TIndicator::WinsLosses:
        return c3 + c0;
    case TIndicator::DrawsLosses:
        return c1 + c0;
    case TIndicator::WinsLessDraws:
        return c3 - c1;
    case TIndicator::WinsLessLosses:
        return c3 - c0;
    case TIndicator::DrawsLessLosses:
        return c1 - c0;
    default: // the point sum
        // A draw scores 1 and a win scores 3. For example, a group with 2 wins and 1 draw gives 1
        // + 3 * 2 = 7.
        return c1 + 3 * c3;
    }
}

int32_t TGroupValue::Of(const TBinChipF& bits) const {
    // Bits carry no masks, so this overload always takes the general path.
    return TLotFunc::IndicatorMasked(id_, BinToCodes(bits), selection_);
}

// ---- grouped filters ----------------------------------------------------

bool TCommGroupFilter::Prepare() {
    Items.clear();
    values_.clear();
    // Stops at the first bad line and leaves its message in initError_. Items and values_ then
    // hold only the lines before it.
    if (!ParseText()) return false;
    // Every condition counts singly, so CanSupErr is false and supErrCount stays 0.
    CanSupErr = false; // no condition groups here
    Items.reserve(Conditions.size());
    values_.reserve(Conditions.size());
    for (const std::string& line : Conditions) {
        TGroupLineParts parts;
        if (!SplitGroupLine(line, parts, initError_)) return false;
        TCommFltSet item;
        item.ItemId = TLotFunc::NameToId(parts.Indicator);
        // NameToId gives a negative id for a name it does not know.
        if (item.ItemId < 0) {
            initError_ = UnknownIndicator(line);
            return false;
        }
        item.IsDelete = parts.IsDelete;
        item.Positions = PositionsOf(parts.Positions);
        item.MinVal = parts.MinVal;
        item.MaxVal = parts.MaxVal;
        Items.push_back(item);
        // The evaluator is built once here, so Evaluate does no setup per bet.
        values_.emplace_back(item.ItemId, item.Positions);
    }
    return true;
}

void TCommGroupFilter::Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) {
    supErrCount = 0;
    // Counts every failed condition with no early stop, so errCount is the full number of
    // failures.
    int32_t count = 0;
    for (size_t i = 0; i < Items.size(); ++i) {
        const TCommFltSet& item = Items[i];
        count += Fails(values_[i].Of(bet), item.MinVal, item.MaxVal, item.IsDelete);
    }
    errCount = count;
}

void TCommGroupFilter::Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) {
    TSupFilter::Debug(bet, showAll, result);
    for (size_t i = 0; i < Items.size(); ++i) {
        const TCommFltSet& item = Items[i];
        const int32_t v = values_[i].Of(bet);
        const bool failed = Fails(v, item.MinVal, item.MaxVal, item.IsDelete);
        result.ErrCount += failed;
        // Each entry holds the condition text, the bet's value, and 1 when the condition failed.
        // Passing conditions are listed only when showAll is set.
        if (showAll || failed)
            result.Items.push_back({Conditions[i], std::to_string(v), failed ? 1 : 0});
    }
}

int TCommGroupFilter::AutoRange(std::vector<std::string>& conditions, const TFilterSample& sample) {
    // Parses the list the caller is editing rather than the stored Text, so Conditions lines up
    // with that list.
    Text = JoinCrLf(conditions);
    if (!Prepare()) return 0;
    // ValueOffset shifts values onto the 316 counters; for example, TCodeDiffFilter uses 14, so
    // -14 maps to counter 0.
    return RewriteRanges(conditions, Conditions, Items.size(), sample, 316, ValueOffset,
                         [&](size_t i, const TCurrentBet& bet) { return values_[i].Of(bet); });
}

// ---- difference filter --------------------------------------------------

bool TFzDiffValFilter::Prepare() {
    Items.clear();
    values_.clear();
    if (!ParseText()) return false;
    CanSupErr = false;
    Items.reserve(Conditions.size());
    values_.reserve(Conditions.size());
    for (const std::string& line : Conditions) {
        TGroupLineParts parts;
        if (!SplitGroupLine(line, parts, initError_)) return false;
        // The positions of a difference line hold two groups split by "-", as in
        // "积分和:YYnn-nnYY:-3~3". A line without "-" is a format error.
        const size_t dash = parts.Positions.find('-');
        if (dash == std::string_view::npos) {
            initError_ = FormatError(line);
            return false;
        }
        TCommDiffValFltSet item;
        item.ItemId = TLotFunc::NameToId(parts.Indicator);
        if (item.ItemId < 0) {
            initError_ = UnknownIndicator(line);
            return false;
        }
        item.IsDelete = parts.IsDelete;
        item.PositionsA = PositionsOf(parts.Positions.substr(0, dash));
        item.PositionsB = PositionsOf(parts.Positions.substr(dash + 1));
        item.MinVal = parts.MinVal;
        item.MaxVal = parts.MaxVal;
        Items.push_back(item);
        values_.push_back(
            {TGroupValue(item.ItemId, item.PositionsA), TGroupValue(item.ItemId, item.PositionsB)});
    }
    return true;
}

void TFzDiffValFilter::Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) {
    supErrCount = 0;
    int32_t count = 0;
    for (size_t i = 0; i < Items.size(); ++i) {
        const TCommDiffValFltSet& item = Items[i];
        // ValueOf subtracts the indicator over group B from the indicator over group A.
        count += Fails(ValueOf(i, bet), item.MinVal, item.MaxVal, item.IsDelete);
    }
    errCount = count;
}

void TFzDiffValFilter::Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) {
    TSupFilter::Debug(bet, showAll, result);
    for (size_t i = 0; i < Items.size(); ++i) {
        const TCommDiffValFltSet& item = Items[i];
        const int32_t v = ValueOf(i, bet);
        const bool failed = Fails(v, item.MinVal, item.MaxVal, item.IsDelete);
        result.ErrCount += failed;
        if (showAll || failed)
            result.Items.push_back({Conditions[i], std::to_string(v), failed ? 1 : 0});
    }
}

int TFzDiffValFilter::AutoRange(std::vector<std::string>& conditions, const TFilterSample& sample) {
    Text = JoinCrLf(conditions);
    if (!Prepare()) return 0;
    // 85 counters with offset 42 map the differences -42..42 onto counters 0..84.
    return RewriteRanges(conditions, Conditions, Items.size(), sample, 2 * kHistogramOffset + 1,
                         kHistogramOffset,
                         [&](size_t i, const TCurrentBet& bet) { return ValueOf(i, bet); });
}

// ---- rank filter --------------------------------------------------------

int32_t TRankFilter::CountIn(const TBinChipF& codeMask, const TBinChipF& bits) {
    return TSupLotFunc::Hits(codeMask, bits);
}

TBinChipF TRankFilter::MaskOf(std::string_view codes, std::string_view selection) {
    TBinChipF mask{};
    if (codes.size() != selection.size()) return mask;
    size_t match = 0;
    for (size_t j = 0; j < codes.size(); ++j) {
        const char c = codes[j];
        // Each comma starts the codes of the next rank, so the match index goes back to 0. A
        // match's bits are the OR over every rank selected at that match.
        if (c == ',') {
            match = 0;
            continue;
        }
        // Characters other than 0..3 add no bit but still move on to the next match.
        if (match < mask.size() && (selection[j] == 'Y' || selection[j] == 'y') && c >= '0' &&
            c <= '3')
            mask[match] |= CharBit[c - '0'];
        ++match;
    }
    return mask;
}

bool TRankFilter::Prepare() {
    Items.clear();
    if (!ParseText()) return false;
    CanSupErr = false;
    Items.reserve(Conditions.size());
    for (const std::string& raw : Conditions) {
        const std::string_view line = TrimView(raw);
        // a first ":" before the fourteenth character leaves no room for
        // the mode prefix and the first choices
        const size_t colon = line.find(':');
        // The index is measured on the trimmed line, the same view that body is cut from.
        if (colon == std::string_view::npos || colon < 13) {
            initError_ = FormatError(line);
            return false;
        }
        // The two characters of the mode prefix are dropped without being checked.
        const std::string_view body = line.substr(2);
        const size_t colon1 = body.find(':');
        const size_t colon2 = body.find(':', colon1 + 1);
        const size_t tilde = colon2 == std::string_view::npos ? colon2 : body.find('~', colon2 + 1);
        if (tilde == std::string_view::npos) {
            initError_ = FormatError(line);
            return false;
        }
        TShotNumSet item;
        // Only "D" or "d" as the first character makes a delete condition; any other character
        // keeps.
        item.IsDelete = line[0] == 'D' || line[0] == 'd';
        if (!ToInt(body.substr(colon2 + 1, tilde - colon2 - 1), item.MinVal) ||
            !ToInt(body.substr(tilde + 1, 10), item.MaxVal)) {
            initError_ = RangeError(line);
            return false;
        }
        item.CodeMask =
            MaskOf(body.substr(0, colon1), body.substr(colon1 + 1, colon2 - colon1 - 1));
        Items.push_back(item);
    }
    return true;
}

void TRankFilter::Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) {
    supErrCount = 0;
    int32_t count = 0;
    for (const TShotNumSet& item : Items) {
        const int32_t v = CountIn(item.CodeMask, bet.Bits);
        const bool outside = v < item.MinVal || v > item.MaxVal;
        // The condition passes when "outside" equals IsDelete: a keep condition is inside its
        // range, or a delete condition is outside it.
        if (outside == item.IsDelete) continue;
        // Stops once IsOverErr reports that the count is too high, so errCount can be less than
        // the full number of failures. Debug always counts them all.
        if (IsOverErr(++count)) break;
    }
    errCount = count;
}

void TRankFilter::Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) {
    TSupFilter::Debug(bet, showAll, result);
    for (size_t i = 0; i < Items.size(); ++i) {
        const TShotNumSet& item = Items[i];
        const int32_t v = CountIn(item.CodeMask, bet.Bits);
        const bool failed = (v < item.MinVal || v > item.MaxVal) != item.IsDelete;
        result.ErrCount += failed;
        if (showAll || failed)
            result.Items.push_back({Conditions[i], std::to_string(v), failed ? 1 : 0});
    }
}

} // namespace velquor
