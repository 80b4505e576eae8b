/*
 * Reads European odds as "#"-separated triples per match into fixed-point records and checks odds
 * texts and files. From those records it derives a bet's odds sums, averages and products, the
 * order of each match's codes by odds, an outcome's rank and zone among all products, and an
 * expected first prize. The all-outcome table is built by merging match by match and cached for
 * one odds set at a time behind a mutex, and TOddsProducts::Rank searches it through a coarse
 * index. UpdateOddsStats ties these together: it loads odds rows of drawn issues that lack derived
 * values and writes the results back in one transaction.
 */
#include "data/euro_bet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include "core/a_chip_func.h"
#include "core/interaction.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/ado_base.h"

namespace velquor {

namespace {

// Marks a match with no code in a TBinChipD; CodeSlot turns it into kNoSlot, so the per-bet sums
// and products skip it.
constexpr uint8_t kNoCode = 0xFF;
constexpr int kNoSlot = -1;

// Maps a code to its column in TOddsRecord: 3 to 0, 1 to 1, 0 to 2; any other code gives kNoSlot.
constexpr int CodeSlot(uint8_t code) {
    return code == 3 ? 0 : code == 1 ? 1 : code == 0 ? 2 : kNoSlot;
}

// The same map for code characters, so "#" or "*" in a bet text is skipped.
constexpr int CharSlot(char c) {
    return c == '3' ? 0 : c == '1' ? 1 : c == '0' ? 2 : kNoSlot;
}

// The inverse of CharSlot: the code character of each odds column.
constexpr std::array<char, 3> kSlotChar{'3', '1', '0'};

// An empty set averages to 0 instead of dividing by zero; otherwise the sum is divided by the
// count through RoundDivEven.
TCurrency Average(TCurrency sum, int64_t count) {
    return count == 0 ? 0 : RoundDivEven<int64_t>(sum, count);
}

// The lines of a text whose "#" are line breaks.
std::vector<std::string_view> OddsLines(std::string_view text) {
    // "#", CR and LF each end a line, and CR LF counts as one break; "a##b" keeps the empty middle
    // line, and an empty text gives no line.
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const char c = end ? '\0' : text[i];
        if (!end && c != '#' && c != '\r' && c != '\n') continue;
        if (end && start == text.size()) break; // a final break starts no line
        lines.push_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines;
}

// The products of a sorted list with one odds value, in ascending order: a
// product step with odds that are never negative keeps the order.
class TScaledRun {
public:
    // The run refers to the list rather than copying it, so the list must outlive the run and stay
    // unchanged while it is read.
    TScaledRun(const TArrCurrency& list, TCurrency odds)
        : list_(list), odds_(odds), left_(list.size()) {
        Load();
    }
    bool Empty() const { return left_ == 0; }
    TCurrency Head() const { return head_; }
    void Next() {
        --left_;
        Load();
    }

private:
    // The next entry is at index size - left_; once left_ is 0, head_ keeps its last value and is
    // not read again by MergeScaled.
    void Load() {
        if (left_ == 0) return;
        head_ = MulOdds(list_[list_.size() - left_], odds_);
    }
    const TArrCurrency& list_;
    TCurrency odds_;
    size_t left_;
    TCurrency head_ = 0;
};

// The sorted products of the sorted list with each of the three odds.
void MergeScaled(const TArrCurrency& list, const std::array<TCurrency, 3>& odds,
                 TArrCurrency& out) {
    out.clear();
    // The list must be sorted and not empty; AllOddsProducts passes at least its starting one.
    TScaledRun a(list, odds[0]), b(list, odds[1]), c(list, odds[2]);
    std::array<TScaledRun*, 3> runs{&a, &b, &c};
    size_t live = 3;
    // A three-way merge: each step takes the smallest head among the live runs (the earliest on a
    // tie), and a run that runs out is swapped behind the live ones. out ends with three entries
    // per list entry; example: list {1, 2} with odds 2, 3, 5 gives 2, 3, 4, 5, 6, 10.
    while (live > 0) {
        size_t best = 0;
        for (size_t r = 1; r < live; ++r)
            if (runs[r]->Head() < runs[best]->Head()) best = r;
        out.push_back(runs[best]->Head());
        runs[best]->Next();
        if (runs[best]->Empty()) std::swap(runs[best], runs[--live]);
    }
}

} // namespace

// ---- texts and files ---------------------------------------------------------

namespace {

// A decimal number with "." as decimal point, of any size that fits.
bool ReadOddsNumber(std::string_view text, TCurrency& value) {
    // Fixed format only, with no exponent, and the whole trimmed text must be used, so "1.5x" and
    // "1e3" fail.
    text = TrimView(text);
    if (text.empty()) return false;
    double v = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    // Odds are never negative; a lone "-" marks missing odds.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0)
        return false;
    // Scaled to the integer currency unit and rounded to nearest; the size check keeps the cast
    // from overflowing the integer.
    const double scaled = std::nearbyint(v * kCurrencyOne);
    if (std::fabs(scaled) >= 9.0e18) return false;
    value = static_cast<TCurrency>(scaled);
    return true;
}

} // namespace

bool TEuroBet::ReadOddsValue(std::string_view text, TCurrency& value) {
    TCurrency v = 0;
    // On top of the number rules the value must be below kMaxOddsValue; 0 passes here, and value
    // is left untouched on failure.
    if (!ReadOddsNumber(text, v) || v >= kMaxOddsValue) return false;
    value = v;
    return true;
}

TOddsRecord TEuroBet::ParseOdds(std::string_view text) {
    TOddsRecord odds{};
    const std::vector<std::string_view> lines = OddsLines(text);
    for (size_t m = 0; m < kMatches; ++m) {
        const size_t k = 3 * m;
        if (k >= lines.size()) break;
        const std::string_view first = TrimView(lines[k]);
        // A first value that is empty or "-" leaves the whole match at 0 without reading the other
        // two.
        if (first.empty() || first == "-") continue;
        std::array<TCurrency, 3> triple{};
        // Fewer than three lines left, or any value that does not read, also leaves the match all
        // 0: a triple is stored whole or not at all. Example: "-#-#-#2.1#3.0#3.4" leaves the first
        // match empty and gives the second its odds.
        bool read = k + 2 < lines.size();
        for (size_t j = 0; read && j < 3; ++j) read = ReadOddsValue(lines[k + j], triple[j]);
        if (read) odds[m] = triple;
    }
    return odds;
}

std::string TEuroBet::ReadOddsFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Anything but a regular file, or a failing status check, gives an empty text.
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    const auto lines = ReadGbkLines(file, kMaxOddsFileBytes);
    if (!lines || lines->empty()) return {};
    // A one-line file is the odds text itself, returned as read without trimming or a length cap.
    if (lines->size() == 1) return (*lines)[0];
    // Otherwise the first line must carry the section header, and only the second line is read.
    if ((*lines)[0].find("[欧洲赔率]") == std::string::npos) return {};
    std::string_view entry = (*lines)[1];
    const size_t equals = entry.find('=');
    // The value after the first "=" is taken; a line without "=" is taken whole.
    if (equals != std::string_view::npos) entry.remove_prefix(equals + 1);
    // At most 1000 characters of the entry.
    size_t bytes = 0;
    // Counting whole UTF-8 characters rather than bytes keeps the cut from splitting a multibyte
    // character.
    for (int chars = 0; bytes < entry.size() && chars < 1000; ++chars)
        bytes += FirstUtf8Char(entry.substr(bytes)).size();
    return Trim(entry.substr(0, bytes));
}

bool TEuroBet::CheckOddsText(std::string_view text, std::string& error, bool missingAllowed) {
    return CheckOdds(text, true, missingAllowed, error);
}

bool TEuroBet::CheckOddsValues(std::string_view text, std::string& error) {
    return CheckOdds(text, false, true, error);
}

bool TEuroBet::CheckOdds(std::string_view text, bool whole, bool missingAllowed,
                         std::string& error) {
    static constexpr std::array<std::string_view, 3> kKinds{"主胜", "平", "客胜"};
    // An empty text gives no values, which the whole form refuses and the partial form accepts.
    const std::vector<std::string_view> values = OddsLines(TrimView(text));
    // The whole form needs exactly 42 values, the partial form at most 42.
    if (whole ? values.size() != 3 * kMatches : values.size() > 3 * kMatches) {
        error = "对不起，赔率数据应有 14 场、每场主胜、平、客胜 3 个赔率（共 42 个），这里有 " +
                std::to_string(values.size()) + " 个！";
        return false;
    }
    // Values are checked in order and the first fault stops the scan; error is cleared only on
    // success.
    for (size_t i = 0; i < values.size(); ++i) {
        // Value i belongs to match i / 3 + 1 and kind i % 3; example: i = 7 is the draw of match
        // 3.
        const std::string where =
            "第 " + std::to_string(i / 3 + 1) + " 场的" + std::string(kKinds[i % 3]) + "赔率";
        const std::string_view v = TrimView(values[i]);
        TCurrency odds = 0;
        if (v.empty() || v == "-") {
            if (missingAllowed) continue;
            error = "对不起，" + where + "为空！";
            return false;
        }
        // A "-" before a readable number is caught here so that the message says it must be above
        // 0 rather than that it is no number; "-0" lands here too.
        const bool negative = v.front() == '-' && ReadOddsNumber(v.substr(1), odds);
        // A number whose scaled size reaches 9e18 fails ReadOddsNumber and is reported as no
        // number, not as too big.
        if (!negative && !ReadOddsNumber(v, odds)) {
            error = "对不起，" + where + "“" + QuoteInput(v, 20) + "”不是数字！";
            return false;
        }
        // Zero is refused here, although ReadOddsValue takes it.
        if (negative || odds <= 0) {
            error = "对不起，" + where + "必须大于 0！";
            return false;
        }
        if (odds >= kMaxOddsValue) {
            error = "对不起，" + where + "“" + QuoteInput(v, 20) + "”过大！";
            return false;
        }
    }
    error.clear();
    return true;
}

bool TEuroBet::ReadCheckedOddsFile(const std::filesystem::path& file, std::string& odds,
                                   std::string& error) {
    // odds is cleared first, so each failure leaves it empty.
    odds.clear();
    std::error_code ec;
    // Checked apart from ReadOddsFile, which also gives an empty text for a missing file, so the
    // two cases get their own messages.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "对不起，赔率文件“" + QuoteInput(file.string()) + "”不存在！";
        return false;
    }
    std::string text = ReadOddsFile(file);
    if (text.empty()) {
        error = "对不起，“" + QuoteInput(file.string()) + "”中没有赔率数据！";
        return false;
    }
    // Missing values are not allowed for a file; CheckOddsText fills error itself.
    if (!CheckOddsText(text, error)) return false;
    odds = std::move(text);
    return true;
}

bool TEuroBet::HasOdds(std::string_view oddsText) {
    // ParseOdds stores only full triples, so a match counts only when all three of its values
    // read; a triple of zeros counts as none.
    const TOddsRecord odds = ParseOdds(oddsText);
    return std::any_of(odds.begin(), odds.end(),
                       [](const auto& m) { return m != std::array<TCurrency, 3>{}; });
}

bool TEuroBet::WriteOddsFile(const std::filesystem::path& file, std::string_view odds) {
    // A text that does not convert to GBK is not written at all and gives false.
    const auto gbk = Utf8ToGbk(odds);
    return gbk && SaveFileAtomic(file, *gbk);
}

// ---- codes ordered by odds -----------------------------------------------------

TCodeTexts TEuroBet::OrderOddsCodes(const TOddsRecord& odds) {
    // codes[0] collects, match by match, the code with the lowest odds, codes[1] the middle and
    // codes[2] the highest, one character per match.
    TCodeTexts codes;
    for (auto& text : codes) text.reserve(kMatches);
    for (const auto& match : odds) {
        std::array<int, 3> slot{0, 1, 2};
        std::array<float, 3> value{};
        // The comparison is on float copies, so odds that are equal at float precision count as a
        // tie.
        for (int k = 0; k < 3; ++k)
            value[k] = static_cast<float>(static_cast<double>(match[k]) / kCurrencyOne);
        const auto step = [&](int a, int b) {
            if (value[a] > value[b]) {
                std::swap(value[a], value[b]);
                std::swap(slot[a], slot[b]);
            }
        };
        // Three compare-swaps sort any three values; swapping only on strictly greater keeps ties
        // in the order 3, 1, 0, so a match without odds adds "3", "1", "0". Example: odds 2.5,
        // 3.1, 2.8 end as home, away, draw and add "3", "0", "1".
        step(0, 1);
        step(0, 2);
        step(1, 2);
        for (int k = 0; k < 3; ++k) codes[k] += kSlotChar[slot[k]];
    }
    return codes;
}

// ---- per bet -------------------------------------------------------------------

TBinChipD TEuroBet::MaskToCodes(const TBinChipF& mask) {
    TBinChipD codes;
    // An empty bit set becomes kNoCode; any other set takes its code from BitMaxCode.
    for (int m = 0; m < kMatches; ++m) codes[m] = mask[m] == 0 ? kNoCode : BitMaxCode(mask[m]);
    return codes;
}

TCurrency TEuroBet::OddsSum(const TOddsRecord& odds, const TBinChipD& bet) {
    TCurrency sum = 0;
    for (int m = 0; m < kMatches; ++m)
        if (const int s = CodeSlot(bet[m]); s != kNoSlot) sum += odds[m][s];
    return sum;
}

TCurrency TEuroBet::OddsSum(const TOddsRecord& odds, std::string_view bet) {
    TCurrency sum = 0;
    // Characters past the 14th are ignored, and a shorter text covers only its own matches.
    for (size_t m = 0; m < bet.size() && m < kMatches; ++m)
        if (const int s = CharSlot(bet[m]); s != kNoSlot) sum += odds[m][s];
    return sum;
}

TCurrency TEuroBet::OddsSumOfMask(const TOddsRecord& odds, const TBinChipF& mask) {
    return OddsSum(odds, MaskToCodes(mask));
}

TCurrency TEuroBet::OddsProduct(const TOddsRecord& odds, const TBinChipD& bet) {
    // Starts at one and multiplies with MulOdds match by match; a bet with no code leaves it at
    // one.
    TCurrency p = kCurrencyOne;
    for (int m = 0; m < kMatches; ++m)
        if (const int s = CodeSlot(bet[m]); s != kNoSlot) p = MulOdds(p, odds[m][s]);
    // Exactly one maps to 0, so a bet with no code gives 0, and so does a bet whose factors
    // multiply to exactly one, such as a single code at odds 1.00.
    return p == kCurrencyOne ? 0 : p;
}

TCurrency TEuroBet::OddsProduct(const TOddsRecord& odds, std::string_view bet) {
    TCurrency p = kCurrencyOne;
    for (size_t m = 0; m < bet.size() && m < kMatches; ++m)
        if (const int s = CharSlot(bet[m]); s != kNoSlot) p = MulOdds(p, odds[m][s]);
    return p == kCurrencyOne ? 0 : p;
}

TCurrency TEuroBet::OddsSumAt(const TOddsRecord& odds, const TBinChipD& bet,
                              const TPositionSet& at) {
    TCurrency sum = 0;
    for (int m = 0; m < kMatches; ++m)
        if (const int s = CodeSlot(bet[m]); at[m] && s != kNoSlot) sum += odds[m][s];
    return sum;
}

TCurrency TEuroBet::OddsAvgAt(const TOddsRecord& odds, const TBinChipD& bet,
                              const TPositionSet& at) {
    // The divisor counts every chosen position, also one whose bet has no code and added nothing.
    return Average(OddsSumAt(odds, bet, at), std::count(at.begin(), at.end(), true));
}

TCurrency TEuroBet::OddsProductAt(const TOddsRecord& odds, const TBinChipD& bet,
                                  const TPositionSet& at) {
    TCurrency p = kCurrencyOne;
    for (int m = 0; m < kMatches; ++m)
        if (const int s = CodeSlot(bet[m]); at[m] && s != kNoSlot) p = MulOdds(p, odds[m][s]);
    return p == kCurrencyOne ? 0 : p;
}

TCurrency TEuroBet::OddsAvgAtEqual(const TOddsRecord& odds, const TBinChipD& bet,
                                   const TPositionSet& at, const TBinChipD& reference) {
    TCurrency sum = 0;
    int count = 0;
    for (int m = 0; m < kMatches; ++m) {
        const int s = CodeSlot(bet[m]);
        // Only chosen positions whose code matches the reference's code are summed and counted.
        if (!at[m] || s == kNoSlot || bet[m] != reference[m]) continue;
        sum += odds[m][s];
        ++count;
    }
    return Average(sum, count);
}

TCurrency TEuroBet::OddsAvgAtCode(const TOddsRecord& odds, const TBinChipD& bet, int code,
                                  const TPositionSet& at) {
    const int s = CodeSlot(static_cast<uint8_t>(code));
    // A code other than 3, 1 or 0 averages to 0.
    if (s == kNoSlot) return 0;
    TCurrency sum = 0;
    int count = 0;
    for (int m = 0; m < kMatches; ++m) {
        // The odds column is fixed by code, so the average is over the chosen matches that bet
        // this code.
        if (!at[m] || bet[m] != code) continue;
        sum += odds[m][s];
        ++count;
    }
    return Average(sum, count);
}

TCurrency TEuroBet::MinOddsAvgAt(std::string_view oddsText, const TPositionSet& at) {
    const TOddsRecord odds = ParseOdds(oddsText);
    TCurrency sum = 0;
    int count = 0;
    for (int m = 0; m < kMatches; ++m) {
        if (!at[m]) continue;
        // Each chosen match gives its smallest odds; one with missing odds gives 0 and still
        // counts.
        sum += *std::min_element(odds[m].begin(), odds[m].end());
        ++count;
    }
    return Average(sum, count);
}

// ---- all outcomes -------------------------------------------------------------

TArrCurrency TEuroBet::AllOddsProducts(const TOddsRecord& odds) {
    // Match by match, the sorted products so far times each of the match's
    // odds, merged: the same steps as OddsProduct, and sorted without a sort.
    TArrCurrency products{kCurrencyOne}, next;
    // Each match triples the list that starts from the single factor one, so 14 matches give 3^14
    // = 4,782,969 products; the two buffers are reserved once and swapped.
    products.reserve(kSpaceSize);
    next.reserve(kSpaceSize);
    for (const auto& match : odds) {
        MergeScaled(products, match, next);
        products.swap(next);
    }
    return products;
}

std::shared_ptr<const TOddsProducts> TEuroBet::ProductsFor(const TOddsRecord& odds) {
    // One set of odds is kept: 38 MB, and the callers ask for one issue at a time.
    static std::mutex mutex;
    static std::shared_ptr<const TOddsProducts> kept;
    // The lock covers both the lookup and the whole build, so callers with other odds wait, and
    // callers with the same odds share one set.
    std::lock_guard lock(mutex);
    if (kept && kept->Odds == odds) return kept;
    // The cache drops its hold on the old set before building, so that set goes once no caller
    // keeps a pointer to it.
    kept.reset();
    auto made = std::make_shared<TOddsProducts>();
    made->Odds = odds;
    made->Sorted = AllOddsProducts(odds);
    made->Bounds = ProductBounds(made->Sorted);
    made->Index.reserve(made->Sorted.size() / TOddsProducts::kIndexStep + 1);
    // Index[j] is Sorted[64 j], starting with the smallest product.
    for (size_t i = 0; i < made->Sorted.size(); i += TOddsProducts::kIndexStep)
        made->Index.push_back(made->Sorted[i]);
    kept = std::move(made);
    return kept;
}

namespace {

// The rank from the position of the first entry not smaller than the
// product. When the product is missing, the probes of the binary search go
// right exactly where the entry is smaller, so its path follows from that
// position alone.
int32_t RankFromLowerBound(const TArrCurrency& sorted, size_t first, TCurrency product) {
    // A product present gets the position of its first equal entry plus one, so equal products
    // share the lowest rank.
    if (first < sorted.size() && sorted[first] == product) return static_cast<int32_t>(first) + 1;
    // For a missing product the binary search over the whole list is replayed with "probe < first"
    // standing for "entry < product"; the last probe plus one is the rank, first or first + 1.
    // Example: size 4, first 2: probes 1 then 2, rank 3; first 1: probes 1 then 0, rank 1. An
    // empty list gives rank 1.
    int64_t low = 0, high = static_cast<int64_t>(sorted.size()) - 1, probe = 0;
    while (low <= high) {
        probe = (low + high) / 2;
        if (probe < static_cast<int64_t>(first))
            low = probe + 1;
        else
            high = probe - 1;
    }
    return static_cast<int32_t>(probe) + 1;
}

} // namespace

int32_t TEuroBet::ProductRank(const TArrCurrency& sorted, TCurrency product) {
    const auto first = std::lower_bound(sorted.begin(), sorted.end(), product);
    return RankFromLowerBound(sorted, static_cast<size_t>(first - sorted.begin()), product);
}

int32_t TOddsProducts::Rank(TCurrency product) const {
    // Index[i - 1] < product <= Index[i]: the first entry not smaller lies
    // after entry (i - 1) × step and at or before i × step.
    const size_t i =
        static_cast<size_t>(std::lower_bound(Index.begin(), Index.end(), product) - Index.begin());
    // Example: Index[2] < product <= Index[3] searches entries 129 to 191 and, finding none, stops
    // at 192, which is Index[3].
    const size_t low = i == 0 ? 0 : (i - 1) * kIndexStep + 1;
    // With i equal to Index.size() the stretch ends at the list end; i = 0 gives an empty stretch
    // and first 0.
    const size_t high = std::min(Sorted.size(), i * kIndexStep);
    const auto first =
        std::lower_bound(Sorted.begin() + static_cast<std::ptrdiff_t>(low),
                         Sorted.begin() + static_cast<std::ptrdiff_t>(high), product);
    return RankFromLowerBound(Sorted, static_cast<size_t>(first - Sorted.begin()), product);
}

TProductBounds TEuroBet::ProductBounds(const TArrCurrency& sorted) {
    TProductBounds bounds{};
    if (sorted.empty()) return bounds;
    // With 3^14 products the step is 177,147 and bound k is the entry at k × step, bounds[0] being
    // the smallest; fewer than 27 entries give step 0 and every bound the first entry.
    const size_t step = sorted.size() / kProductBounds;
    for (size_t k = 0; k < kProductBounds; ++k) bounds[k] = sorted[step * k];
    return bounds;
}

int TEuroBet::ProductZone(const TProductBounds& bounds, TCurrency product) {
    int zone = 0;
    while (zone < kProductBounds && bounds[zone] < product) ++zone;
    return zone;
}

// ---- expected prize ------------------------------------------------------------

TProbabilities TEuroBet::ImpliedProbabilities(const TOddsRecord& odds) {
    TProbabilities probabilities{};
    for (int m = 0; m < kMatches; ++m) {
        const auto& o = odds[m];
        // Missing odds leave the match at 0, so no expectation is computed with it.
        if (o[0] <= 0 || o[1] <= 0 || o[2] <= 0) continue;
        double inverse = 0;
        // inverse is the sum of 1 / odds and r its scaled reciprocal, so each probability r / odds
        // makes the three add up to about 1. Example: odds 1.8, 3.6, 3.6 give inverse 1.111, r 0.9
        // and probabilities 0.5, 0.25, 0.25.
        for (TCurrency v : o) inverse += kCurrencyOne / static_cast<double>(v);
        const double r = std::nearbyint(kCurrencyOne / inverse); // in ten-thousandths
        for (int k = 0; k < 3; ++k) probabilities[m][k] = r / static_cast<double>(o[k]);
    }
    return probabilities;
}

int32_t TEuroBet::BonusExpectation(const TBinChipD& result, const TProbabilities& probabilities,
                                   int64_t carryOver, int64_t sales, TCurrency poolRate) {
    double p = 1;
    for (int m = 0; m < kMatches; ++m)
        if (const int s = CodeSlot(result[m]); s != kNoSlot) p *= probabilities[m][s];
    // Zero or NaN, as when a coded match has no odds, gives 0.
    if (!(p > 0)) return 0;
    // Sales and a pool rate of 0 or less fall back to 25,000,000 and 4480.
    if (sales <= 0) sales = 25'000'000;
    if (poolRate <= 0) poolRate = 4480;
    // The pool is sales × poolRate / kCurrencyOne, rounded through RoundDivEven in 128 bits so
    // that the product cannot overflow.
    const __int128 pool =
        RoundDivEven<__int128>(static_cast<__int128>(sales) * poolRate, kCurrencyOne);
    // value = 2 × (carryOver + pool) / (sales × p), rounded; example: p = 1e-6 with sales
    // 25,000,000 makes the divisor 25.
    const double value =
        std::nearbyint(2.0 * (static_cast<double>(carryOver) + static_cast<double>(pool)) /
                       (static_cast<double>(sales) * p));
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Infinite, overflowing or hugely negative values all clamp to the int32 maximum.
    if (!std::isfinite(value) || value > kMax) return kMax;
    if (value < std::numeric_limits<int32_t>::min()) return kMax;
    return static_cast<int32_t>(value);
}

int TEuroBet::BonusZone(int64_t value) {
    constexpr int kLastZone = 51;
    // Zone 1 covers 1 to 100,000, zone 2 up to 200,000, and so on; 250,000 gives zone 3. Values
    // above 5,000,000 and values of 0 or below share zone 51.
    if (value <= 0) return kLastZone;
    return static_cast<int>(std::min<int64_t>((value - 1) / 100'000 + 1, kLastZone));
}

TOutcomeStats TEuroBet::OutcomeStats(const TOddsRecord& odds, const TBinChipD& outcome,
                                     bool ranked) {
    TOutcomeStats s;
    s.Sum = OddsSum(odds, outcome);
    s.Product = OddsProduct(odds, outcome);
    // Sum and product are always filled; the heavy product table is built only for ranked outcomes
    // whose product is above one.
    if (!ranked || s.Product <= kCurrencyOne) return s;
    const auto products = ProductsFor(odds);
    s.ProbID = products->Rank(s.Product);
    s.ProbZone = ProductZone(products->Bounds, s.Product);
    // The expectation uses no carry-over and the default sales and pool rate.
    s.BonusExp = BonusExpectation(outcome, ImpliedProbabilities(odds), 0, 0, 0);
    s.BonusExpZone = BonusZone(s.BonusExp);
    return s;
}

// ---- the database --------------------------------------------------------------

std::string TEuroBet::GetIssueOdds(std::string_view issue) const {
    // Rows sorted by PubCompany then OID, so the lowest company number wins; no row gives "".
    return db_.QueryStr("SELECT LossRatio FROM FL_LossRatio WHERE LotIssue = ? "
                        "ORDER BY PubCompany, OID LIMIT 1",
                        "", {std::string(issue)});
}

bool TEuroBet::GetIssueOddsOrder(std::string_view issue, TCodeTexts& codes) const {
    const std::string odds = GetIssueOdds(issue);
    if (odds.empty()) {
        // codes is reset when no odds are stored; a stored text without a single value still
        // passes and gives codes of all 3, all 1 and all 0.
        codes = {};
        return false;
    }
    codes = OrderOddsCodes(odds);
    return true;
}

std::string TEuroBet::GetIssueOddsOrAsk(std::string_view issue, TPrompt& prompt,
                                        const std::function<std::string()>& editOdds) const {
    std::string odds = GetIssueOdds(issue);
    // The editor runs only when the stored odds have none and the answer is yes; its text is
    // tested again with HasOdds.
    if (!HasOdds(odds) && prompt.AskYesNo(kAskEditOdds) && editOdds) odds = editOdds();
    return HasOdds(odds) ? odds : std::string();
}

namespace {

int64_t FirstCompanyValue(TdmLottery& db, std::string_view column, std::string_view issue) {
    // column is pasted into the SQL text, so it must be a column name; the three callers pass
    // fixed names. No row gives 0.
    return db.QueryInt("SELECT " + std::string(column) +
                           " FROM FL_LossRatio WHERE LotIssue = ? ORDER BY PubCompany, OID LIMIT 1",
                       0, {std::string(issue)});
}

// The rows are all read first, so the updates run after the select has finished.
struct TOddsRow {
    int64_t Oid = 0;
    std::string Result;
    int64_t Company = 0;
    std::string Odds;
};

int SharedCodes(const TBinChipF& result, std::string_view codes) {
    int hits = 0;
    for (int m = 0; m < kMatches; ++m) {
        // codes needs at least 14 characters, as OrderOddsCodes gives; a match hits when the
        // result's bit set holds the bit CodeBit gives for that code digit.
        const int s = CharSlot(codes[m]);
        if (s != kNoSlot && (result[m] & CodeBit[codes[m] - '0']) != 0) ++hits;
    }
    return hits;
}

} // namespace

int64_t TEuroBet::GetProbID(std::string_view issue) const {
    return FirstCompanyValue(db_, "ProbID", issue);
}
int64_t TEuroBet::GetProbZone(std::string_view issue) const {
    return FirstCompanyValue(db_, "ProbZone", issue);
}
int64_t TEuroBet::GetBonusExpZone(std::string_view issue) const {
    return FirstCompanyValue(db_, "BonusExpZone", issue);
}

bool TEuroBet::UpdateOddsStats(TProgress* progress) {
    // Takes odds rows of issues with a result longer than 2 whose sum or rank is missing or not
    // positive.
    std::vector<TOddsRow> rows;
    db_.ForEachRow(
        "SELECT a.OID, b.Result, a.PubCompany, a.LossRatio FROM FL_LossRatio AS a, FL_Issue AS b "
        "WHERE a.LotIssue = b.LotIssue AND b.Result IS NOT NULL AND length(b.Result) > 2 "
        "AND (a.LossRatioAvg IS NULL OR a.LossRatioAvg <= 0 OR a.ProbID IS NULL OR a.ProbID <= 0) "
        "ORDER BY a.OID",
        {}, [&](const TDbRow& row) {
            rows.push_back({row.Int(0), row.Str(1), row.Int(2), row.Str(3)});
            return true;
        });
    // False only when no row qualifies; cancelled or skipped rows still give true.
    if (rows.empty()) return false;
    if (progress) {
        progress->SetInfo(kStatsInfo);
        progress->SetMax(static_cast<int64_t>(rows.size()));
    }
    // One transaction keeps many small writes fast; cancelling keeps the rows
    // done so far, the others come back next time.
    db_.InTransaction([&] {
        int64_t done = 0;
        for (const TOddsRow& row : rows) {
            if (progress && progress->Cancelled()) break;
            // The position moves before the row is checked, so skipped rows count too.
            if (progress) progress->SetPosition(++done);
            std::string result = Trim(row.Result);
            const size_t n = result.size();
            // A result with fewer than 13 matches is not drawn yet; more than 14 is no result.
            if (n <= 12 || n > kMatches) continue;
            // A 13-match result is padded with "#" to 14 characters for TextToBin while n stays
            // 13; rows of 12 or fewer keep their missing values and are picked again every run.
            if (n == 13) result += '#';
            const TBinChipF bits = TAChipFunc::TextToBin(result);
            const TBinChipD codes = MaskToCodes(bits);
            const TOddsRecord odds = ParseOdds(Trim(row.Odds));
            const TCodeTexts order = OrderOddsCodes(odds);
            // Only a whole 14-match result of company 1 is ranked; other rows get the default
            // rank, zone and prize. LossRatioAvg takes the odds sum and BetMult the product, both
            // as decimals.
            const TOutcomeStats s = OutcomeStats(odds, codes, n == kMatches && row.Company == 1);
            // first and second count the matches where the code with the lowest and with the
            // middle odds came in; ThirdShot is n minus both, so it also takes matches without a
            // code.
            const int first = SharedCodes(bits, order[0]);
            const int second = SharedCodes(bits, order[1]);
            // A failing row keeps its old values and comes back next time.
            db_.ExecSql("UPDATE FL_LossRatio SET LossRatioAvg = ?, FirstShot = ?, SecondShot = ?, "
                        "ThirdShot = ?, BetMult = ?, ProbID = ?, ProbZone = ?, BonusExp = ?, "
                        "BonusExpZone = ? WHERE OID = ?",
                        {static_cast<double>(s.Sum) / kCurrencyOne, int64_t{first}, int64_t{second},
                         static_cast<int64_t>(n) - first - second,
                         static_cast<double>(s.Product) / kCurrencyOne, int64_t{s.ProbID},
                         int64_t{s.ProbZone}, int64_t{s.BonusExp}, int64_t{s.BonusExpZone},
                         row.Oid});
        }
        return true;
    });
    return true;
}

void TEuroBet::ResetOddsStats(TProgress* progress) {
    // Clearing LossRatioAvg on every row makes the update's filter take every odds row of a drawn
    // issue again; the other derived columns are overwritten, not cleared.
    db_.ExecSql("UPDATE FL_LossRatio SET LossRatioAvg = NULL");
    UpdateOddsStats(progress);
}

} // namespace velquor
