#include "filters/filter.h"

#include <charconv>
#include <cstdio>

#include "core/a_chip_func.h"
#include "core/str_util.h"
#include "core/text_codec.h"

namespace velquor {

namespace {

bool ToInt(std::string_view s, int32_t& v) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

TCurrentBet TCurrentBet::FromText(std::string_view text) {
    TCurrentBet bet;
    bet.text_ = text;
    bet.haveText_ = true;
    bet.Bits = TAChipFunc::TextToBin(text);
    bet.Masks = TBetMasks::FromBits(bet.Bits);
    return bet;
}

TCurrentBet TCurrentBet::FromBits(const TBinChipF& bits, std::string& textBuffer) {
    TCurrentBet bet;
    bet.Bits = bits;
    bet.Masks = TBetMasks::FromBits(bits);
    bet.textBuffer_ = &textBuffer;
    return bet;
}

std::string_view TCurrentBet::Text() const {
    if (!haveText_) {
        const TBinChipD& codes = Codes();
        textBuffer_->assign(kMatches, '#');
        for (int i = 0; i < kMatches; ++i)
            if (Bits[i]) (*textBuffer_)[i] = CodeChar[codes[i]];
        text_ = *textBuffer_;
        haveText_ = true;
    }
    return text_;
}

void TFilter::Debug(const TCurrentBet&, bool, TDebugResult& result) {
    result.Items.clear();
    result.Info.clear();
    result.Name = Name;
    result.ErrCount = result.SupErrCount = result.Total = 0;
}

bool TFilter::Init() {
    CanErr = CanSupErr = false;
    ErrMin = ErrMax = SupErrMin = SupErrMax = 0;
    initError_.clear();
    return ParseText() && Prepare();
}

int32_t TFilter::ApplyTolerance(int32_t e, int32_t s) const {
    if (CanErr) e = (e >= ErrMin && e <= ErrMax) ? 0 : (e == 0 ? 1 : e);
    if (CanSupErr)
        s = (s >= SupErrMin && s <= SupErrMax) ? 0 : (s == 0 ? 1 : s);
    else
        s = 0;
    const int64_t r = static_cast<int64_t>(e) + s;
    if (r > 1 && OneErrCap) return 1;
    return static_cast<int32_t>(std::min<int64_t>(r, INT32_MAX));
}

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
        result.SupErrCount = 0;
    }
    result.Total = result.ErrCount + result.SupErrCount;
    if (result.Total > 1 && OneErrCap) result.Total = 1;
}

int32_t TFilter::GetRawErrCount(const TCurrentBet& bet, int which) {
    CanErr = CanSupErr = true;
    ErrMax = SupErrMax = INT32_MAX;
    int32_t e = 0, s = 0;
    Evaluate(bet, e, s);
    if (which == 1) return e;
    if (which == 2) return s;
    return e + s;
}

int TFilter::RunAutoRange(std::vector<std::string>& conditions, const TFilterSample& sample) {
    return sample.Bets.empty() ? 0 : AutoRange(conditions, sample);
}

bool TFilter::ParseErrLine(std::string_view line, char letter, int32_t& min, int32_t& max) {
    if (line.size() < 4 || line[1] != '|' || LowerAscii(line[0]) != LowerAscii(letter))
        return false;
    const size_t dash = line.find('-');
    if (dash == std::string_view::npos || dash < 3) return false;
    int32_t lo = 0, hi = 0;
    if (!ToInt(line.substr(2, dash - 2), lo) || !ToInt(line.substr(dash + 1, 9), hi)) return false;
    min = lo;
    max = hi;
    return true;
}

std::string TFilter::EncodeText(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] != '\r') continue;
        out[i] = ';';
        if (i + 1 < out.size() && out[i + 1] == '\n') out[++i] = '\x07';
    }
    return out;
}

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
    Conditions = SplitLines(Text.find(';') != std::string::npos ? DecodeText(Text) : Text);
    if (Conditions.empty()) {
        initError_ = "过滤条件为空";
        return false;
    }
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
    initError_ = "没有名为“" + QuoteInput(Name) + "”的过滤，无法执行";
    return false;
}

} // namespace velquor
