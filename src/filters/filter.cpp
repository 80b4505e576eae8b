/*
 * Holds the shared machinery of every filter. TCurrentBet keeps a bet's code bits and derives its
 * text only when asked, TBetBlock unpacks a run of stored records into per-code match masks and a
 * plain flag, and TFilter::EvaluateBlock walks such a block bet by bet. Init resets the tolerances
 * and runs ParseText, then Prepare, while GetErrCount, GetErrCountAll and GetDebugResult fold
 * Evaluate's counts through the E and S tolerances. TSupFilter splits Text into condition lines
 * and strips leading tolerance lines, and EncodeText and DecodeText keep multi-line text on one
 * line.
 */
#include "filters/filter.h"

#include <charconv>
#include <cstdio>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/a_chip_func.h"
#include "core/str_util.h"
#include "core/text_codec.h"

namespace velquor {

namespace {

// The whole string must be an integer: empty input, trailing characters or overflow give false,
// and from_chars takes no leading '+' or space.
bool ToInt(std::string_view s, int32_t& v) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// ASCII only, so no locale affects the letter comparison in ParseErrLine.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

TCurrentBet TCurrentBet::FromText(std::string_view text) {
    TCurrentBet bet;
    // The text is known at once, so Text() never writes a buffer and textBuffer_ stays null.
    bet.text_ = text;
    bet.haveText_ = true;
    // Bits and masks are built now; only the codes stay lazy.
    bet.Bits = TAChipFunc::TextToBin(text);
    bet.Masks = TBetMasks::FromBits(bet.Bits);
    return bet;
}

TCurrentBet TCurrentBet::FromBits(const TBinChipF& bits, std::string& textBuffer) {
    TCurrentBet bet;
    bet.Bits = bits;
    bet.Masks = TBetMasks::FromBits(bits);
    // Only the pointer is kept: the text is written into the caller's buffer on the first Text()
    // call, so a buffer reused for the next bet overwrites it.
    bet.textBuffer_ = &textBuffer;
    return bet;
}

std::string_view TCurrentBet::Text() const {
    if (!haveText_) {
        const TBinChipD& codes = Codes();
        // Matches with no bit set show '#', the others the CodeChar of their code.
        textBuffer_->assign(kMatches, '#');
        for (int i = 0; i < kMatches; ++i)
            if (Bits[i]) (*textBuffer_)[i] = CodeChar[codes[i]];
        // text_ views the buffer and stays valid only until the buffer is assigned again.
        text_ = *textBuffer_;
        haveText_ = true;
    }
    return text_;
}

void TBetBlock::Load(const uint8_t* records, int64_t count) {
    Records = records;
    Count = count;
    int64_t i = 0;
    // Starts true, so a block of zero bets counts as all plain.
    bool allPlain = true;
#if defined(__SSE2__)
    // 16 bytes from a record read 2 bytes of the next: every record but the
    // last. Bit k of each byte to the top, then one bit per match; a bet is
    // plain when each match holds exactly one of the codes 0, 1 and 3 among
    // the four code bits, as TBetMasks says.
    const __m128i low4 = _mm_set1_epi8(0x0F);
    const __m128i c0 = _mm_set1_epi8(1), c1 = _mm_set1_epi8(2), c3 = _mm_set1_epi8(8);
    constexpr int kAll = (1 << kMatches) - 1;
    // Stops before the last record; the scalar loop below finishes it, and handles every record
    // when SSE2 is absent.
    for (; i + 1 < count; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(records + i * kMatches));
        // Shifting by 7, 6, 5 or 4 moves bit 0, 1, 2 or 3 of each byte to its top bit, where
        // movemask collects it. The 16-bit shift spills low-byte bits only into the high byte's
        // lower bits, so each top bit is that byte's own; & kAll drops the bytes of the next
        // record.
        Of[0][i] = static_cast<uint16_t>(_mm_movemask_epi8(_mm_slli_epi16(v, 7)) & kAll);
        Of[1][i] = static_cast<uint16_t>(_mm_movemask_epi8(_mm_slli_epi16(v, 6)) & kAll);
        Of[2][i] = static_cast<uint16_t>(_mm_movemask_epi8(_mm_slli_epi16(v, 5)) & kAll);
        Of[3][i] = static_cast<uint16_t>(_mm_movemask_epi8(_mm_slli_epi16(v, 4)) & kAll);
        // Only the low four bits are compared: a byte equal to 1, 2 or 8 holds exactly one of
        // codes 0, 1 and 3, while 0x03 (codes 0 and 1) or 0x04 (code 2 alone) fails.
        const __m128i code = _mm_and_si128(v, low4);
        const __m128i one =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(code, c0), _mm_cmpeq_epi8(code, c1)),
                         _mm_cmpeq_epi8(code, c3));
        Plain[i] = (_mm_movemask_epi8(one) & kAll) == kAll;
        allPlain &= Plain[i];
    }
#endif
    for (; i < count; ++i) {
        const TBetMasks m = TBetMasks::FromBits(BitsOf(i));
        for (int c = 0; c < 4; ++c) Of[c][i] = m.Of[c];
        Plain[i] = m.Plain;
        allPlain &= m.Plain;
    }
    AllPlain = allPlain;
}

void TFilter::EvaluateBlock(const TBetBlock& block, int32_t* errCounts, int32_t* supErrCounts) {
    // One buffer serves the whole block, so each bet's text, if a filter asks for it, replaces the
    // previous one.
    std::string text;
    for (int64_t i = 0; i < block.Count; ++i) {
        // Both counts are zeroed before Evaluate, which need not write them.
        errCounts[i] = supErrCounts[i] = 0;
        Evaluate(TCurrentBet::FromBits(block.BitsOf(i), text), errCounts[i], supErrCounts[i]);
    }
}

// Resets the result to an empty judgement under the filter's name; overrides add the items and
// counts.
void TFilter::Debug(const TCurrentBet&, bool, TDebugResult& result) {
    result.Items.clear();
    result.Info.clear();
    result.Name = Name;
    result.ErrCount = result.SupErrCount = result.Total = 0;
}

bool TFilter::Init() {
    // Tolerances are cleared first, so a failed ParseText leaves none from an earlier Init;
    // Prepare runs only after ParseText succeeds.
    CanErr = CanSupErr = false;
    ErrMin = ErrMax = SupErrMin = SupErrMax = 0;
    initError_.clear();
    return ParseText() && Prepare();
}

// With CanErr and range 0-2, e = 1 gives 0 and e = 3 stays 3, which OneErrCap turns into 1.
int32_t TFilter::GetErrCount(const TCurrentBet& bet) {
    int32_t e = 0, s = 0;
    Evaluate(bet, e, s);
    return ApplyTolerance(e, s);
}

int32_t TFilter::GetErrCountAll(const TCurrentBet& bet) {
    int32_t e = 0, s = 0;
    EvaluateAll(bet, e, s);
    return ApplyTolerance(e, s);
}

// Applies the same tolerance rule to the debug result; when a zero count falls outside its range,
// the count becomes 1 and an item naming the range with value "0" is added, e.g. range 1-2 and no
// errors.
void TFilter::GetDebugResult(const TCurrentBet& bet, bool showAll, TDebugResult& result) {
    Debug(bet, showAll, result);
    char buf[64];
    if (CanErr) {
        const int32_t e = result.ErrCount;
        if (e >= ErrMin && e <= ErrMax) {
            result.ErrCount = 0;
        } else if (e == 0) {
            result.ErrCount = 1;
            std::snprintf(buf, sizeof buf, "本级容错：%d-%d", ErrMin, ErrMax);
            result.Items.push_back({buf, "0", 1});
        }
    }
    if (CanSupErr) {
        const int32_t s = result.SupErrCount;
        if (s >= SupErrMin && s <= SupErrMax) {
            result.SupErrCount = 0;
        } else if (s == 0) {
            result.SupErrCount = 1;
            std::snprintf(buf, sizeof buf, "超容错：%d-%d", SupErrMin, SupErrMax);
            result.Items.push_back({buf, "0", 1});
        }
    } else {
        // Without an over-tolerance, over-tolerance failures never count.
        result.SupErrCount = 0;
    }
    result.Total = result.ErrCount + result.SupErrCount;
    if (result.Total > 1 && OneErrCap) result.Total = 1;
}

int32_t TFilter::GetRawErrCount(const TCurrentBet& bet, int which) {
    // Opens both tolerances wide so Evaluate's counts come back unfolded; the filter keeps these
    // settings until the next Init. which 1 gives the errors, 2 the over-tolerance failures,
    // anything else their sum.
    CanErr = CanSupErr = true;
    ErrMax = SupErrMax = INT32_MAX;
    int32_t e = 0, s = 0;
    Evaluate(bet, e, s);
    if (which == 1) return e;
    if (which == 2) return s;
    return e + s;
}

int TFilter::RunAutoRange(std::vector<std::string>& conditions, const TFilterSample& sample) {
    // An empty sample gives 0 without calling AutoRange.
    return sample.Bets.empty() ? 0 : AutoRange(conditions, sample);
}

bool TFilter::ParseErrLine(std::string_view line, char letter, int32_t& min, int32_t& max) {
    if (line.size() < 4 || line[1] != '|' || LowerAscii(line[0]) != LowerAscii(letter))
        return false;
    const size_t dash = line.find('-');
    // At least one character must stand before the dash; "E|-1-2" finds its first dash at 2 and is
    // refused, so minimums cannot be negative.
    if (dash == std::string_view::npos || dash < 3) return false;
    int32_t lo = 0, hi = 0;
    // At most nine characters after the dash are read, so "E|0-1234567890" gives a maximum of
    // 123456789; on failure min and max are untouched.
    if (!ToInt(line.substr(2, dash - 2), lo) || !ToInt(line.substr(dash + 1, 9), hi)) return false;
    min = lo;
    max = hi;
    return true;
}

// A lone LF is kept, and a ';' already in the text stays ';', so DecodeText turns it into CR as
// well.
std::string TFilter::EncodeText(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] != '\r') continue;
        out[i] = ';';
        if (i + 1 < out.size() && out[i + 1] == '\n') out[++i] = '\x07';
    }
    return out;
}

// Every ';' becomes CR, including those typed into the original; one not followed by 0x07 leaves a
// lone CR.
std::string TFilter::DecodeText(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] != ';') continue;
        out[i] = '\r';
        if (i + 1 < out.size() && out[i + 1] == '\x07') out[++i] = '\n';
    }
    return out;
}

bool TSupFilter::ParseText() {
    Conditions.clear();
    if (TrimView(Text).empty()) {
        initError_ = "过滤条件为空";
        return false;
    }
    // Only a text holding ';' is taken as stored one-line text and decoded; any other is split as
    // typed.
    Conditions = SplitLines(Text.find(';') != std::string::npos ? DecodeText(Text) : Text);
    if (Conditions.empty()) {
        initError_ = "过滤条件为空";
        return false;
    }
    // An E line counts only as the first line and an S line only right after it or first;
    // tolerance lines elsewhere stay among the conditions.
    CanErr = ParseErrLine(Conditions.front(), 'e', ErrMin, ErrMax);
    if (CanErr) {
        Conditions.erase(Conditions.begin());
        if (Conditions.empty()) {
            initError_ = "只有容错行，没有过滤条件";
            return false;
        }
    }
    CanSupErr = ParseErrLine(Conditions.front(), 's', SupErrMin, SupErrMax);
    if (CanSupErr) {
        Conditions.erase(Conditions.begin());
        if (Conditions.empty()) {
            initError_ = "只有容错行，没有过滤条件";
            return false;
        }
    }
    return true;
}

bool TPlaceholderFilter::Prepare() {
    // Always fails with a message naming the filter, so Init of an entry whose filter is unknown
    // never succeeds.
    initError_ = "没有名为“" + QuoteInput(Name) + "”的过滤，无法执行";
    return false;
}

} // namespace velquor
