/*
 * Converts compound bet texts between the bracket form, the comma form and per-position bit
 * records, where bit k stands for symbol k. The same texts are counted, checked and expanded into
 * single bets. Counting and checking first normalise a text with BracketToComma, then work on its
 * comma items, while records are counted with BinCount and enumerated by ExpandBin. ExpandText
 * enumerates well-formed texts as a product of their brackets and hands malformed ones to
 * LiteralExpander. That path is bounded by a length cap, a work budget and a dry run, so the sink
 * gets nothing when expansion fails. All functions are static and share no state.
 */
#include "core/a_chip_func.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/interaction.h"
#include "core/str_util.h"
#include "core/text_codec.h"

namespace velquor {

namespace {

// Intended for non-negative operands such as item lengths; an overflowing product caps at
// INT64_MAX, so a text of 40 triples counts as INT64_MAX instead of wrapping.
int64_t SaturatingMul(int64_t a, int64_t b) {
    if (a == 0 || b == 0) return 0;
    if (a > INT64_MAX / b) return INT64_MAX;
    return a * b;
}

// Maps '0' to 1, '1' to 2, '2' to 4 and '3' to 8. Callers pass only '0' to '3'.
uint8_t SymbolBit(char c) {
    return static_cast<uint8_t>(1u << (c - '0'));
}

// Malformed texts (nested or unbalanced brackets) are expanded by literal
// substitution; beyond this length they are refused instead.
constexpr size_t kMalformedTextLimit = 1024;
// Character copies a dry run of a malformed text may spend.
constexpr int64_t kMalformedWorkBudget = 200'000'000;

// The first "(" and first ")" are replaced by one placeholder that takes every
// non-blank character between them in turn; a text without "(" is emitted.
class LiteralExpander {
public:
    // A null sink makes a dry run that only counts emitted bets and spent work.
    LiteralExpander(const std::function<void(std::string_view)>* sink, int64_t limit)
        : sink_(sink), limit_(limit) {}

    bool Run(std::string_view text) { return Expand(std::string(text)); }
    int64_t Emitted() const { return emitted_; }

private:
    // Each call charges the string length plus one to the shared work budget. For example, "1(03)"
    // becomes "1#", and then "10" and "13" are emitted in turn.
    bool Expand(const std::string& s) {
        work_ += static_cast<int64_t>(s.size()) + 1;
        if (work_ > kMalformedWorkBudget) return false;
        const size_t p1 = s.find('(');
        if (p1 == std::string::npos) {
            // Counted across the whole run, so the limit applies to the total and not to each
            // branch.
            if (++emitted_ > limit_) return false;
            if (sink_) (*sink_)(s);
            return true;
        }
        const size_t p2 = s.find(')');
        // A text whose first ')' is missing or comes before its first '(' yields no bet, but this
        // is not a failure.
        if (p2 == std::string::npos || p2 < p1) return true;
        const std::string inner = s.substr(p1 + 1, p2 - p1 - 1);
        // The placeholder keeps next the same length, so position p1 stays valid while each choice
        // is written into it.
        std::string next = s.substr(0, p1) + '#' + s.substr(p2 + 1);
        for (char c : inner) {
            if (c == ' ') continue;
            next[p1] = c;
            if (!Expand(next)) return false;
        }
        return true;
    }

    // Null in a dry run.
    const std::function<void(std::string_view)>* sink_;
    int64_t limit_;
    // Bets emitted so far over the whole run.
    int64_t emitted_ = 0;
    // Characters copied so far, compared against kMalformedWorkBudget.
    int64_t work_ = 0;
};

struct Bracket {
    size_t out;          // placeholder position in the output text
    std::string choices; // non-blank characters of the bracket
};

// Brackets properly paired and never nested: the expansion is a product.
bool ParseWellFormed(std::string_view text, std::string& skeleton, std::vector<Bracket>& brackets) {
    // For example, "3(10)1" gives the skeleton "3#1" and one bracket at position 1 with choices
    // "10". A second '(' while open, a ')' while closed, or an unclosed bracket returns false and
    // sends the text to the literal path.
    bool open = false;
    for (char c : text) {
        if (c == '(') {
            if (open) return false;
            open = true;
            brackets.push_back({skeleton.size(), {}});
            skeleton += '#';
        } else if (c == ')') {
            if (!open) return false;
            open = false;
        } else if (open) {
            if (c != ' ') brackets.back().choices += c;
        } else {
            skeleton += c;
        }
    }
    return !open;
}

} // namespace

// The low 15 bits, most significant first: bytes[0] holds bit 14, so 5 ends in 1,0,1.
std::array<uint8_t, 15> TAChipFunc::IntToBits(uint32_t value) {
    std::array<uint8_t, 15> bytes{};
    for (int k = 0; k < 15; ++k) bytes[14 - k] = (value >> k) & 1u;
    return bytes;
}

// Any comma selects the comma parser.
TBinChipF TAChipFunc::TextToBin(std::string_view text) {
    return text.find(',') != std::string_view::npos ? CommaToBin(text) : BracketToBin(text);
}

std::string TAChipFunc::BinToGroupText(const TBinChipF& record) {
    std::string text;
    for (uint8_t bits : record) text += BinToGroup(bits);
    return text;
}

TBinChipF TAChipFunc::BracketToBin(std::string_view text) {
    TBinChipF r{};
    BracketToBin(text, r);
    return r;
}

// Writes at most 14 positions. '#' is empty and '*' is every bit. Bits inside a bracket are ORed
// and stored at ')', so "3(10)" stores 8 and then 3.
void TAChipFunc::BracketToBin(std::string_view text, TBinChipF& target) {
    int stored = 0;
    bool inGroup = false;
    uint8_t group = 0;
    uint8_t value = 0;
    for (char c : text) {
        if (stored >= kMatches) return;
        if (c == '(') {
            inGroup = true;
            group = 0;
            continue;
        }
        if (c == ')') {
            target[stored++] = group;
            inGroup = false;
            continue;
        }
        if (c == '#')
            value = 0;
        else if (c == '*')
            value = kBitAll;
        else if (c >= '0' && c <= '3')
            value = SymbolBit(c);
        // any other character repeats the value of the symbol before it
        if (inGroup)
            group |= value;
        else
            target[stored++] = value;
    }
}

// Always writes 14 items, with the letters taken from BitLetters.
std::string TAChipFunc::BinToCommaText(const TBinChipF& record) {
    std::string text;
    for (int i = 0; i < kMatches; ++i) {
        if (i) text += ',';
        text += BinToLetters(record[i]);
    }
    return text;
}

TBinChipF TAChipFunc::CommaToBin(std::string_view text) {
    TBinChipF r{};
    CommaToBin(text, r);
    return r;
}

// Symbols within one item OR together. '#' or '*' replace whatever the item had so far. For
// example, "31,0" stores 10 and then 1.
void TAChipFunc::CommaToBin(std::string_view text, TBinChipF& target) {
    int stored = 0;
    uint8_t set = 0;
    for (char c : text) {
        if (c == '#')
            set = 0;
        else if (c == '*')
            set = kBitAll;
        else if (c >= '0' && c <= '3')
            set |= SymbolBit(c);
        else if (c == ',') {
            // items beyond the 14th are dropped
            if (stored >= kMatches) return;
            target[stored++] = set;
            set = 0;
        }
    }
    // The last item has no trailing comma, so it is stored here if a position remains.
    if (stored < kMatches) target[stored] = set;
}

TStrArrayChip TAChipFunc::TextToArray(std::string_view text) {
    TStrArrayChip items;
    TextToList(text, items);
    return items;
}

void TAChipFunc::TextToList(std::string_view text, std::vector<std::string>& list) {
    list = SplitAt(BracketToComma(text), ',');
}

// Empty positions count as 1, so an all-zero record counts one bet. At most 8^14, so no overflow.
int64_t TAChipFunc::BinCount(const TBinChipF& record) {
    int64_t n = 1;
    for (uint8_t bits : record)
        if (bits) n *= std::popcount(bits);
    return n;
}

// The product of trimmed item lengths, so "#" counts 1 and an empty item makes the total 0. For
// example, "3(10)1" becomes "3,10,1", which counts 1×2×1 = 2.
int64_t TAChipFunc::TextCount(std::string_view text) {
    int64_t n = 1;
    for (const auto& item : SplitAt(BracketToComma(text), ','))
        n = SaturatingMul(n, static_cast<int64_t>(TrimView(item).size()));
    return n;
}

// Items of length 4 count toward the total but are neither triples nor doubles.
std::string TAChipFunc::TextSelectInfo(std::string_view text) {
    int64_t n = 1;
    int triples = 0, doubles = 0;
    for (const auto& item : SplitAt(BracketToComma(text), ',')) {
        const size_t len = TrimView(item).size();
        if (len == 3)
            ++triples;
        else if (len == 2)
            ++doubles;
        n = SaturatingMul(n, static_cast<int64_t>(len));
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d 个三选，%d 个双选，共 %lld 注", triples, doubles,
                  static_cast<long long>(n));
    return buf;
}

// Copies the first comma item's bits into all 14 positions.
TBinChipF TAChipFunc::OneItemToAll(std::string_view text) {
    TBinChipF r = CommaToBin(text);
    std::fill(r.begin() + 1, r.end(), r[0]);
    return r;
}

TBinChipF TAChipFunc::BinOr(const TBinChipF& a, const TBinChipF& b) {
    TBinChipF c;
    for (int i = 0; i < kMatches; ++i) c[i] = a[i] | b[i];
    return c;
}

TBinChipF TAChipFunc::BinMinus(const TBinChipF& a, const TBinChipF& b) {
    TBinChipF c;
    // Clears from a every bit set in b, limited to the kBitAll mask.
    for (int i = 0; i < kMatches; ++i) c[i] = (b[i] ^ kBitAll) & a[i];
    return c;
}

TBinChipF TAChipFunc::BinAnd(const TBinChipF& a, const TBinChipF& b) {
    TBinChipF c;
    for (int i = 0; i < kMatches; ++i) c[i] = a[i] & b[i];
    return c;
}

// Takes the first character of each item. For "3,10,1" the banker text is "3,1,1", and DragText
// gives "#,0,#".
std::string TAChipFunc::BankerText(std::string_view text) {
    std::string out;
    bool first = true;
    for (const auto& item : TextToArray(text)) {
        if (!first) out += ',';
        first = false;
        out += item.substr(0, 1);
    }
    return out;
}

std::string TAChipFunc::DragText(std::string_view text) {
    std::string out;
    bool first = true;
    for (const auto& item : TextToArray(text)) {
        if (!first) out += ',';
        first = false;
        out += item.size() == 1 ? std::string("#") : item.substr(std::min<size_t>(1, item.size()));
    }
    return out;
}

// Returns the first problem found. Because ',' is not an allowed character, texts in comma form
// are refused.
std::string TAChipFunc::CheckText(std::string_view text, int expected) {
    static constexpr std::string_view kAllowed = "#()*013";
    for (size_t i = 0; i < text.size(); ++i) {
        if (kAllowed.find(text[i]) == std::string_view::npos)
            return QuoteInput(text) + " 包含非法字符：" + QuoteInput(FirstUtf8Char(text.substr(i)));
    }
    const auto items = SplitAt(BracketToComma(text), ',');
    const int n = static_cast<int>(items.size());
    // When expected is 0 or less, 14 items are required; a 14-item text is accepted even when
    // expected differs.
    const int e = expected > 0 ? expected : kMatches;
    if (n != e && n != kMatches)
        return QuoteInput(text) + " 包含 " + std::to_string(n) + " 场比赛结果！";
    for (size_t k = 0; k < items.size(); ++k) {
        const auto& item = items[k];
        if (item.empty() || item.size() > 4)
            return QuoteInput(text) + " 中第 " + std::to_string(k + 1) + " 场结果(" +
                   QuoteInput(item) + ")错误！";
    }
    return {};
}

// Outside brackets, each digit, '#' or '*' becomes its own item; inside a bracket, characters
// gather until ')'; other characters are dropped. "3(10)1" first builds "3,10,1," and loses the
// trailing comma.
std::string TAChipFunc::BracketToComma(std::string_view text) {
    if (text.find(',') != std::string_view::npos) return std::string(text);
    std::string out;
    bool inBracket = false;
    for (char c : text) {
        if (c == '#' || c == '*' || (c >= '0' && c <= '9')) {
            out += c;
            if (!inBracket) out += ',';
        } else if (c == '(') {
            inBracket = true;
        } else if (c == ')') {
            out += ',';
            inBracket = false;
        }
    }
    if (out.size() >= 2) out.pop_back();
    return out;
}

// A blank item becomes '#', and a longer item is bracketed. For example, "3,10,,1" becomes
// "3(10)#1".
std::string TAChipFunc::CommaToBracket(std::string_view text) {
    if (text.find(',') == std::string_view::npos) return std::string(text);
    std::string out;
    for (const auto& raw : SplitAt(text, ',')) {
        const std::string_view item = TrimView(raw);
        if (item.empty())
            out += '#';
        else if (item.size() > 1)
            (out += '(').append(item) += ')';
        else
            out += item;
    }
    return out;
}

std::string TAChipFunc::JoinPair(std::string_view a, std::string_view b) {
    std::string out(TrimView(a));
    // " + " is added only when the second part is not blank.
    if (!TrimView(b).empty()) (out += " + ").append(TrimView(b));
    return out;
}

// Splits at the first '+'. It returns false only for a blank text, and with no '+' the second part
// is cleared.
bool TAChipFunc::SplitPair(std::string_view text, std::string& a, std::string& b) {
    if (TrimView(text).empty()) return false;
    const size_t p = text.find('+');
    if (p == std::string_view::npos) {
        a = Trim(text);
        b.clear();
    } else {
        a = Trim(text.substr(0, p));
        b = Trim(text.substr(p + 1));
    }
    return true;
}

TBinChipF TAChipFunc::BinXor(const TBinChipF& a, const TBinChipF& b, bool keepEmpty) {
    TBinChipF c;
    // Without keepEmpty, positions that are empty in a stay empty.
    for (int i = 0; i < kMatches; ++i) c[i] = (a[i] != 0 || keepEmpty) ? (a[i] ^ b[i]) : 0;
    return c;
}

uint8_t TAChipFunc::BinUnionAll(const TBinChipF& record) {
    uint8_t bits = 0;
    for (uint8_t b : record) bits |= b;
    return bits;
}

uint32_t TAChipFunc::DigitBits(std::string_view text) {
    uint32_t bits = 0;
    for (char c : text)
        if (c >= '0' && c <= '9') bits |= 1u << (c - '0');
    return bits;
}

// The symbol-0 test runs last, so a position holding bits 1 and 8 ends as 1|4, not 2|4|8.
TBinChipF TAChipFunc::WidenNotLose(const TBinChipF& record) {
    TBinChipF r = record;
    for (int i = 0; i < kMatches; ++i) {
        const uint8_t p = record[i];
        if (p & (2 | 8)) r[i] = 2 | 4 | 8;
        if (p & 1) r[i] = 1 | 4;
    }
    return r;
}

// The bit 1|2 test runs last, so a position with bits 1 and 8 ends as 1|2.
TBinChipF TAChipFunc::WidenNotWin(const TBinChipF& record) {
    TBinChipF r = record;
    for (int i = 0; i < kMatches; ++i) {
        const uint8_t p = record[i];
        if (p & 8) r[i] = 4 | 8;
        if (p & (1 | 2)) r[i] = 1 | 2;
    }
    return r;
}

// Code 9 stays '#'; codes 0 and 1 give '0' and any other code gives '1'. NotLoseText uses the low
// bit instead.
std::string TAChipFunc::WinText(const TBinChipD& codes) {
    std::string t(kMatches, '#');
    for (int i = 0; i < kMatches; ++i)
        if (codes[i] != 9) t[i] = codes[i] <= 1 ? '0' : '1';
    return t;
}

std::string TAChipFunc::NotLoseText(const TBinChipD& codes) {
    std::string t(kMatches, '#');
    for (int i = 0; i < kMatches; ++i)
        if (codes[i] != 9) t[i] = (codes[i] & 1) ? '1' : '0';
    return t;
}

void TAChipFunc::ExpandBin(const TBinChipF& record, TArrBinChipF& out) {
    // Callers append record after record: an exact reservation on every call
    // would copy the whole array each time; doubling keeps it linear.
    const size_t need = out.size() + static_cast<size_t>(BinCount(record));
    if (need > out.capacity()) out.reserve(std::max(need, 2 * out.capacity()));
    ExpandBin(record, [&out](const TBinChipF& r) { out.push_back(r); });
}

// Positions from depth on are zeroed so ExpandBin leaves them alone, then restored in each output.
// With depth 2, positions 3 to 14 keep their compound bits.
void TAChipFunc::ExpandBinTo(const TBinChipF& record, TArrBinChipF& out, int depth) {
    if (depth <= 0 || depth > kMatches) depth = kMatches;
    TBinChipF head = record;
    for (int i = depth; i < kMatches; ++i) head[i] = 0; // leave the tail out of the expansion
    ExpandBin(head, [&](const TBinChipF& r) {
        TBinChipF full = r;
        for (int i = depth; i < kMatches; ++i) full[i] = record[i];
        out.push_back(full);
    });
}

// Fast path: the brackets act like an odometer with the last bracket varying fastest. A text
// without brackets is emitted once, and an empty bracket makes the count 0, so nothing is emitted
// but the call succeeds.
bool TAChipFunc::ExpandText(std::string_view text,
                            const std::function<void(std::string_view)>& sink, int64_t limit) {
    std::string skeleton;
    std::vector<Bracket> brackets;
    if (ParseWellFormed(text, skeleton, brackets)) {
        int64_t count = 1;
        for (const auto& b : brackets)
            count = SaturatingMul(count, static_cast<int64_t>(b.choices.size()));
        // Checked before anything is emitted, so a text over the limit sends nothing to the sink.
        if (count > limit) return false;
        if (count == 0) return true;
        std::vector<size_t> idx(brackets.size(), 0);
        for (const auto& b : brackets) skeleton[b.out] = b.choices[0];
        for (;;) {
            sink(skeleton);
            size_t k = brackets.size();
            while (k > 0) {
                --k;
                auto& b = brackets[k];
                if (++idx[k] < b.choices.size()) {
                    skeleton[b.out] = b.choices[idx[k]];
                    break;
                }
                idx[k] = 0;
                skeleton[b.out] = b.choices[0];
                // Every bracket has wrapped back to its first choice, so every combination has
                // been emitted.
                if (k == 0) return true;
            }
            if (brackets.empty()) return true;
        }
    }
    // The dry run spends the same work and emits the same count as the real run. Only a text that
    // passes it reaches the sink.
    if (text.size() > kMalformedTextLimit) return false;
    LiteralExpander dryRun(nullptr, limit);
    if (!dryRun.Run(text)) return false;
    LiteralExpander run(&sink, limit);
    return run.Run(text);
}

bool TAChipFunc::ExpandText(std::string_view text, std::vector<std::string>& list, int64_t limit) {
    const size_t before = list.size();
    const bool ok = ExpandText(
        text, [&list](std::string_view s) { list.emplace_back(s); }, limit);
    // Removes the entries a failed expansion had already appended.
    if (!ok) list.resize(before);
    return ok;
}

bool TAChipFunc::ExpandTextList(const std::vector<std::string>& lines,
                                std::vector<std::string>& sink, TProgress* progress) {
    if (progress) {
        progress->SetInfo("正在进行复式分解，请稍等 ...");
        progress->SetMax(static_cast<int64_t>(lines.size()));
        progress->SetPosition(0);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (progress && progress->Cancelled()) return false;
        if (!ExpandText(lines[i], sink)) return false;
        if (progress) progress->SetPosition(static_cast<int64_t>(i + 1));
    }
    return true;
}

bool TAChipFunc::ExpandCommaText(std::string_view text, std::vector<std::string>& sink,
                                 TProgress* progress) {
    // Converts comma items to bracket form, then expands the result line by line.
    return ExpandTextList(SplitLines(CommaToBracket(text)), sink, progress);
}

} // namespace velquor
