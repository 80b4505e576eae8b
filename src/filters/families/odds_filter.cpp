/*
 * Turns the odds filters' condition text into tables and tests each bet against them.
 * TEuroBetFilter checks the bet's odds sum against a range and, for the first, second and third
 * odds choice, how many matches the bet agrees on. TOddFzFilter checks grouped values over chosen
 * matches: sums, products and several averages. Prepare must succeed before Evaluate or Debug,
 * because it fills the odds, the choices and the lookup tables they read. Evaluate takes a fast
 * path through per-match tables indexed by the bet's code bits when the bet's masks are plain, and
 * the TEuroBet functions otherwise; Debug formats each value to two decimals.
 */
#include "filters/families/odds_filter.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/a_chip_func.h"
#include "core/lot_func.h"
#include "core/str_util.h"

namespace velquor {

namespace {

// Indexed by result code, it gives that result's column in a match's odds row: code 3 to column 0,
// 1 to 1, 0 to 2. Index 2 is -1 and is never read, because every loop here takes only the codes 0,
// 1 and 3.
constexpr int kSlotOfCode[4] = {2, 1, -1, 0}; // code 0 away, 1 draw, 3 home

std::string FormatError(std::string_view line) {
    return "过滤条件“" + QuoteInput(line) + "”格式错误";
}

std::string RangeError(std::string_view line) {
    return "过滤条件“" + QuoteInput(line) + "”的范围不是数字";
}

std::string OddsError(const std::string& why) {
    return "过滤条件中的赔率数据有误：" + why;
}

// Turns a fixed-point amount back into a decimal by dividing by kCurrencyOne, printed with two
// places.
std::string Decimal2(TCurrency v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%0.2f", static_cast<double>(v) / kCurrencyOne);
    return buf;
}

// The odds part of a condition text made into the odds and the choices.
bool TakeOdds(std::string_view text, TOddsRecord& odds, std::array<TBinChipD, 3>& codes,
              TOddsChoices& choices, std::string& error) {
    // The text is checked before it is parsed, and the codes are copied from the choices, so the
    // favourite codes and the choice masks always come from the same ordering of the odds.
    std::string why;
    // A void match has no odds; they read as 0. Anything else must be a number.
    if (!TEuroBet::CheckOddsText(text, why, true)) {
        error = OddsError(why);
        return false;
    }
    odds = TEuroBet::ParseOdds(text);
    choices = TOddsChoices::Of(odds);
    codes = choices.Codes;
    return true;
}

} // namespace

// Only a whole fixed-format number passes, so trailing text, a leading '+' or an exponent such as
// "1e3" give false. The value is scaled by kCurrencyOne and rounded to the nearest unit. An empty
// or blank text gives false, and so does a magnitude of 1e14 or more.
bool ReadDecimal(std::string_view text, TCurrency& value) {
    text = TrimView(text);
    if (text.empty()) return false;
    double v = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) ||
        std::fabs(v) >= 1e14)
        return false;
    value = static_cast<TCurrency>(std::nearbyint(v * kCurrencyOne));
    return true;
}

// ---- choices ---------------------------------------------------------------------

TOddsChoices TOddsChoices::Of(const TOddsRecord& odds) {
    // For each rank r the ordered code text becomes one code per match. Masks[r][code & 3]
    // collects the matches whose r-th choice is that code, at index 0, 1 or 3.
    TOddsChoices c;
    const TCodeTexts texts = TEuroBet::OrderOddsCodes(odds);
    for (size_t r = 0; r < 3; ++r) {
        c.Codes[r] = BinToCodes(TAChipFunc::TextToBin(texts[r]));
        for (int m = 0; m < kMatches; ++m)
            c.Masks[r][c.Codes[r][m] & 3] |= static_cast<uint16_t>(1u << m);
    }
    return c;
}

// For plain bets, each of the bet's per-code match masks is intersected with the choice's mask for
// the same code, and the bits are counted. For example, a choice wanting 3 at matches 0 and 2
// against a bet with 3 at matches 0 and 1 gives 1.
int32_t TOddsChoices::Count(int choice, const TCurrentBet& bet) const {
    const auto& mask = Masks[static_cast<size_t>(choice)];
    if (bet.Masks.Plain)
        return std::popcount(static_cast<unsigned>((bet.Masks.Of[0] & mask[0]) |
                                                   (bet.Masks.Of[1] & mask[1]) |
                                                   (bet.Masks.Of[3] & mask[3])));
    // For bets that are not plain, the count comes from comparing the codes match by match.
    const TBinChipD& codes = bet.Codes();
    const TBinChipD& wanted = Codes[static_cast<size_t>(choice)];
    int32_t n = 0;
    for (int m = 0; m < kMatches; ++m) n += codes[m] == wanted[m];
    return n;
}

// ---- 胜负赔率过滤 --------------------------------------------------------------

bool TEuroBetFilter::Prepare() {
    // Every setting is reset first, so a failed re-prepare cannot leave items from the last text
    // switched on.
    SumOn = false;
    CountOn = {};
    CountAllowed = {};
    SumMin = SumMax = 0;
    sumItem_.clear();
    countItems_ = {};
    if (!ParseText()) return false;
    CanSupErr = false;
    // Only the first condition line is used: the odds come before its first comma and the items
    // after it.
    const std::string line = Conditions.front();
    const size_t p = line.find(',');
    // Fourteen matches' odds take more than 13 characters.
    if (p == std::string::npos || p < 13) {
        initError_ = "过滤条件中没有赔率数据或过滤项目";
        return false;
    }
    if (!TakeOdds(std::string_view(line).substr(0, p), OddsRec, FavCodes, choices_, initError_))
        return false;
    // sumTable_[m] holds, at each result's code bit, that result's odds. Every other entry stays
    // zero, so SumOf can add sumTable_[m][bits] without branching.
    for (int m = 0; m < kMatches; ++m) {
        sumTable_[m] = {};
        for (int code : {0, 1, 3}) sumTable_[m][CodeBit[code]] = OddsRec[m][kSlotOfCode[code]];
    }
    // Conditions now holds the items rather than the whole text, and items without a colon or with
    // an unknown key are skipped.
    Conditions = SplitAt(std::string_view(line).substr(p + 1), ',');
    for (const std::string& raw : Conditions) {
        const std::string item = Trim(raw);
        const size_t colon = item.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = item.substr(0, colon);
        const std::string_view value = std::string_view(item).substr(colon + 1);
        // "PLH:min~max" passes sums from min to max inclusive.
        if (key == "PLH") {
            const size_t tilde = value.find('~');
            if (tilde == std::string_view::npos) {
                initError_ = FormatError(item);
                return false;
            }
            if (!ReadDecimal(value.substr(0, tilde), SumMin) ||
                !ReadDecimal(value.substr(tilde + 1), SumMax)) {
                initError_ = RangeError(item);
                return false;
            }
            SumOn = true;
            sumItem_ = item;
        } else if (key == "PL1" || key == "PL2" || key == "PL3") {
            const size_t c = static_cast<size_t>(key[2] - '1');
            // A shorter text leaves the counts it lacks not allowed.
            if (value.size() > kMatches + 1) {
                initError_ = "过滤条件“" + QuoteInput(item) + "”应有 15 个命中场数标记";
                return false;
            }
            for (size_t k = 0; k <= kMatches; ++k)
                CountAllowed[c][k] = k < value.size() && value[k] == 'Y';
            CountOn[c] = true;
            countItems_[c] = item;
        }
    }
    return true;
}

TCurrency TEuroBetFilter::SumOf(const TCurrentBet& bet) const {
    if (!bet.Masks.Plain) return TEuroBet::OddsSum(OddsRec, bet.Codes());
    TCurrency sum = 0;
    for (int m = 0; m < kMatches; ++m) sum += sumTable_[m][bet.Bits[m] & 15];
    return sum;
}

// Each failed item adds one, at most four in all. supErrCount is always zero.
void TEuroBetFilter::Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) {
    supErrCount = 0;
    int32_t count = 0;
    if (SumOn) {
        const TCurrency sum = SumOf(bet);
        count += sum < SumMin || sum > SumMax;
    }
    for (int c = 0; c < 3; ++c)
        if (CountOn[c]) count += !CountAllowed[c][choices_.Count(c, bet)];
    errCount = count;
}

// The base Debug runs first. Then each enabled item is listed, failed or, with showAll, passing,
// under its original item text.
void TEuroBetFilter::Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) {
    TSupFilter::Debug(bet, showAll, result);
    if (SumOn) {
        const TCurrency sum = SumOf(bet);
        const bool failed = sum < SumMin || sum > SumMax;
        result.ErrCount += failed;
        if (failed || showAll) result.Items.push_back({sumItem_, Decimal2(sum), failed ? 1 : 0});
    }
    for (int c = 0; c < 3; ++c) {
        if (!CountOn[c]) continue;
        const int32_t n = choices_.Count(c, bet);
        const bool failed = !CountAllowed[c][n];
        result.ErrCount += failed;
        if (failed || showAll)
            result.Items.push_back({countItems_[c], std::to_string(n), failed ? 1 : 0});
    }
}

// ---- 分组赔率过滤 --------------------------------------------------------------

const std::array<std::pair<std::string_view, int32_t>, 9>& TOddFzFilter::Kinds() {
    // Maps each group kind's display name to its indicator id.
    static const std::array<std::pair<std::string_view, int32_t>, 9> kinds{{
        {"赔率和", TIndicator::OddsSum},
        {"赔率积", TIndicator::OddsProduct},
        {"赔率均值", TIndicator::OddsAverage},
        {"首赔均值", TIndicator::FirstOddsAverage},
        {"次赔均值", TIndicator::SecondOddsAverage},
        {"末赔均值", TIndicator::ThirdOddsAverage},
        {"主赔均值", TIndicator::HomeOddsAverage},
        {"平赔均值", TIndicator::DrawOddsAverage},
        {"客赔均值", TIndicator::AwayOddsAverage},
    }};
    return kinds;
}

// The first condition is the odds. Each later non-blank line is "K|kind:positions:min~max" or
// "D|…".
bool TOddFzFilter::Prepare() {
    Items.clear();
    plain_.clear();
    if (!ParseText()) return false;
    CanSupErr = false;
    TOddsChoices choices;
    if (!TakeOdds(Conditions.front(), OddsRec, FavCodes, choices, initError_)) return false;
    Conditions.erase(Conditions.begin());
    std::erase_if(Conditions, [](const std::string& line) { return TrimView(line).empty(); });
    Items.reserve(Conditions.size());
    for (const std::string& line : Conditions) {
        const size_t colon1 = line.find(':');
        // "K|" or "D|", then a kind name of at least one character
        if (colon1 == std::string::npos || colon1 < 3 || line[1] != '|') {
            initError_ = FormatError(line);
            return false;
        }
        TOddFzItem item;
        // Only 'D' or 'd' marks a deleting item; any other first character keeps.
        item.Delete = line[0] == 'D' || line[0] == 'd';
        const std::string_view kind = std::string_view(line).substr(2, colon1 - 2);
        item.Kind = TLotFunc::NameToId(kind);
        if (item.Kind < 0) {
            initError_ = "过滤条件“" + QuoteInput(line) + "”的赔率项目不存在";
            return false;
        }
        const size_t colon2 = line.find(':', colon1 + 1);
        // The '~' is searched for only after the second colon. A missing second colon also ends
        // here, with a format error.
        const size_t tilde = colon2 == std::string::npos ? colon2 : line.find('~', colon2 + 1);
        if (tilde == std::string::npos) {
            initError_ = FormatError(line);
            return false;
        }
        const std::string_view positions =
            std::string_view(line).substr(colon1 + 1, colon2 - colon1 - 1);
        // Position flags past the fourteenth are ignored.
        for (size_t m = 0; m < positions.size() && m < kMatches; ++m)
            item.Positions[m] = positions[m] == 'Y';
        if (!ReadDecimal(std::string_view(line).substr(colon2 + 1, tilde - colon2 - 1), item.Min) ||
            !ReadDecimal(std::string_view(line).substr(tilde + 1, 10), item.Max)) {
            initError_ = RangeError(line);
            return false;
        }
        Items.push_back(item);
    }
    // For each item, this records the chosen matches and their count, and the odds to add per
    // match and code bit. Counted[code] marks the matches whose code takes part. The first, second
    // and third averages count only the code equal to that match's favourite of that rank. The
    // home, draw and away averages count only code 3, 1 or 0. Every other kind counts all three
    // codes.
    plain_.assign(Items.size(), {});
    for (size_t i = 0; i < Items.size(); ++i) {
        const TOddFzItem& item = Items[i];
        TPlainItem& p = plain_[i];
        for (int m = 0; m < kMatches; ++m) {
            if (!item.Positions[m]) continue;
            p.Matches.push_back(static_cast<uint8_t>(m));
            ++p.GroupSize;
            for (int code : {0, 1, 3}) {
                bool counted = true;
                if (item.Kind >= TIndicator::FirstOddsAverage &&
                    item.Kind <= TIndicator::ThirdOddsAverage)
                    counted =
                        FavCodes[static_cast<size_t>(item.Kind - TIndicator::FirstOddsAverage)]
                                [m] == code;
                else if (item.Kind >= TIndicator::HomeOddsAverage &&
                         item.Kind <= TIndicator::AwayOddsAverage)
                    counted = code == (item.Kind == TIndicator::HomeOddsAverage   ? 3
                                       : item.Kind == TIndicator::DrawOddsAverage ? 1
                                                                                  : 0);
                if (!counted) continue;
                p.Adds[m][CodeBit[code]] = OddsRec[m][kSlotOfCode[code]];
                p.Counted[code] |= static_cast<uint16_t>(1u << m);
            }
        }
    }
    return true;
}

// Builds an item's value for a plain bet from the tables filled in Prepare.
TCurrency TOddFzFilter::PlainValueOf(size_t index, const TCurrentBet& bet) const {
    const TOddFzItem& item = Items[index];
    const TPlainItem& p = plain_[index];
    if (item.Kind == TIndicator::OddsProduct) {
        // rounded after every match, in match order, as OddsProductAt does
        TCurrency product = kCurrencyOne;
        for (uint8_t m : p.Matches) product = MulOdds(product, p.Adds[m][bet.Bits[m] & 15]);
        // A product still equal to one is reported as 0, as happens when no match is chosen.
        return product == kCurrencyOne ? 0 : product;
    }
    TCurrency sum = 0;
    for (uint8_t m : p.Matches) sum += p.Adds[m][bet.Bits[m] & 15];
    // The plain average divides by the number of chosen matches, with halves rounded to even.
    if (item.Kind == TIndicator::OddsAverage)
        return p.GroupSize == 0 ? 0 : RoundDivEven<int64_t>(sum, p.GroupSize);
    if (item.Kind < TIndicator::FirstOddsAverage || item.Kind > TIndicator::AwayOddsAverage)
        return sum;
    // The remaining averages divide only by the chosen matches where the bet's code was counted.
    // For example, the home-odds average over three matches with two home results divides the sum
    // of those two odds by 2. It gives 0 when there is none.
    const int count = std::popcount(static_cast<unsigned>((bet.Masks.Of[0] & p.Counted[0]) |
                                                          (bet.Masks.Of[1] & p.Counted[1]) |
                                                          (bet.Masks.Of[3] & p.Counted[3])));
    return count == 0 ? 0 : RoundDivEven<int64_t>(sum, count);
}

// The general path: each kind goes to its TEuroBet routine, and the sum and any unlisted kind fall
// to OddsSumAt.
TCurrency TOddFzFilter::ValueOf(const TOddFzItem& item, const TCurrentBet& bet) const {
    const TBinChipD& codes = bet.Codes();
    switch (item.Kind) {
    case TIndicator::OddsProduct:
        return TEuroBet::OddsProductAt(OddsRec, codes, item.Positions);
    case TIndicator::OddsAverage:
        return TEuroBet::OddsAvgAt(OddsRec, codes, item.Positions);
    case TIndicator::FirstOddsAverage:
    case TIndicator::SecondOddsAverage:
    case TIndicator::ThirdOddsAverage:
        return TEuroBet::OddsAvgAtEqual(
            OddsRec, codes, item.Positions,
            FavCodes[static_cast<size_t>(item.Kind - TIndicator::FirstOddsAverage)]);
    case TIndicator::HomeOddsAverage:
        return TEuroBet::OddsAvgAtCode(OddsRec, codes, 3, item.Positions);
    case TIndicator::DrawOddsAverage:
        return TEuroBet::OddsAvgAtCode(OddsRec, codes, 1, item.Positions);
    case TIndicator::AwayOddsAverage:
        return TEuroBet::OddsAvgAtCode(OddsRec, codes, 0, item.Positions);
    default:
        return TEuroBet::OddsSumAt(OddsRec, codes, item.Positions);
    }
}

void TOddFzFilter::Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) {
    supErrCount = 0;
    int32_t count = 0;
    for (size_t i = 0; i < Items.size(); ++i) {
        const TCurrency v = bet.Masks.Plain ? PlainValueOf(i, bet) : ValueOf(Items[i], bet);
        if (!Fails(Items[i], v)) continue;
        // Stops scanning once IsOverErr reports the count as too high.
        if (IsOverErr(++count)) break;
    }
    errCount = count;
}

void TOddFzFilter::Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) {
    TSupFilter::Debug(bet, showAll, result);
    for (size_t i = 0; i < Items.size(); ++i) {
        // Debug always takes the general path, even for plain bets.
        const TCurrency v = ValueOf(Items[i], bet);
        const bool failed = Fails(Items[i], v);
        result.ErrCount += failed;
        // Conditions[i] matches Items[i] because the odds line and the blank lines were removed
        // before the items were built.
        if (failed || showAll) result.Items.push_back({Conditions[i], Decimal2(v), failed ? 1 : 0});
    }
}

} // namespace velquor
