/*
 * Converts a single bet among its four forms: text with '0', '1' or '3' per match, a code array, a
 * bit array, and an index in 0..kMaxIndex. The index reads the matches as base-3 digits (codes 0,
 * 1, 3 as digits 0, 1, 2), with the first match most significant. TextIndex and IndexText undo
 * each other on single bets, and so do BinIndex and IndexBin. Input outside the expected
 * characters or range falls back to code 0 instead of failing.
 */
#include "core/lottery.h"

#include <algorithm>

namespace velquor {

namespace {
// Any character other than '1' and '3' counts as digit 0.
constexpr int DigitOf(char c) {
    return c == '1' ? 1 : c == '3' ? 2 : 0;
}
} // namespace

// Only the first kMatches characters count, and a shorter text fills the leading matches. For
// example, "00000000000013" gives 1*3 + 2*1 = 5.
int32_t TextIndex(std::string_view text) {
    int32_t index = 0;
    const size_t n = std::min<size_t>(text.size(), kMatches);
    for (size_t i = 0; i < n; ++i) index += DigitOf(text[i]) * IndexWeight[i];
    return index;
}

int32_t BinIndex(const TBinChipD& codes) {
    int32_t index = 0;
    for (int i = 0; i < kMatches; ++i) {
        const uint8_t c = codes[i];
        index += (c == 1 ? 1 : c == 3 ? 2 : 0) * IndexWeight[i];
    }
    return index;
}

std::string IndexText(int32_t index) {
    std::string text(kMatches, '0');
    // An index out of range gives all-'0' text.
    if (index < 0 || index > kMaxIndex) return text;
    for (int i = 0; i < kMatches; ++i) {
        const int32_t digit = index / IndexWeight[i];
        index %= IndexWeight[i];
        if (digit == 2)
            text[i] = '3';
        else if (digit == 1)
            text[i] = '1';
    }
    return text;
}

TBinChipF IndexBin(int32_t index) {
    TBinChipF bits{};
    // An index out of range reads as 0, which puts code 0 (bit 1) at every match.
    if (index < 0 || index > kMaxIndex) index = 0;
    for (int i = 0; i < kMatches; ++i) {
        const int32_t digit = index / IndexWeight[i];
        index %= IndexWeight[i];
        bits[i] = digit == 2 ? 8 : digit == 1 ? 2 : 1;
    }
    return bits;
}

TByteArrayChip TextToCodes(std::string_view text) {
    // The result keeps the text's length, not kMatches.
    TByteArrayChip codes(text.size(), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        codes[i] = c == '1' ? 1 : c == '3' ? 3 : 0;
    }
    return codes;
}

std::string CodesToText(const TBinChipD& codes) {
    std::string text(kMatches, '#');
    for (int i = 0; i < kMatches; ++i) {
        const uint8_t c = codes[i];
        // Codes other than 0, 1 and 3 stay '#'.
        if (c == 0 || c == 1 || c == 3) text[i] = CodeChar[c];
    }
    return text;
}

TBinChipD BinToCodes(const TBinChipF& bits) {
    TBinChipD codes{};
    // A compound position takes its highest code, so bits 3 (codes 0 and 1) give 1, and an empty
    // position gives 0.
    for (int i = 0; i < kMatches; ++i) codes[i] = BitMaxCode(bits[i]);
    return codes;
}

TBinChipF CodesToBin(const TBinChipD& codes) {
    TBinChipF bits{};
    for (int i = 0; i < kMatches; ++i) bits[i] = codes[i] <= 3 ? CodeBit[codes[i]] : 0;
    return bits;
}

bool IsSingleText(std::string_view text) {
    if (text.size() != kMatches) return false;
    for (char c : text)
        if (c != '0' && c != '1' && c != '3') return false;
    return true;
}

bool WildEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && a[i] != '*' && b[i] != '*') return false;
    return true;
}

// b & (b - 1) is zero for one bit or for none, so an empty position still passes.
bool IsSingleBin(const TBinChipF& bits) {
    for (uint8_t b : bits)
        if (b & (b - 1)) return false;
    return true;
}

std::string ApplyPosMask(std::string_view text, std::string_view mask) {
    std::string out(text);
    const size_t n = std::min(out.size(), mask.size());
    for (size_t i = 0; i < n; ++i)
        if (mask[i] != 'Y') out[i] = '#';
    return out;
}

int PosMaskFlags(std::string_view mask, std::array<uint8_t, kMatches>& flags) {
    flags.fill(0);
    int count = 0;
    const size_t n = std::min<size_t>(mask.size(), kMatches);
    for (size_t i = 0; i < n; ++i) {
        if (mask[i] == 'Y') {
            flags[i] = 1;
            ++count;
        }
    }
    return count;
}

// The k-th character of each ','-separated group adds to match k, so "1,3" under "Y,Y" gives
// bits[0] = 2 | 8 = 10. Unlike the other masks, 'y' also selects here.
TBinChipF MaskedBits(std::string_view text, std::string_view mask) {
    TBinChipF bits{};
    if (text.size() != mask.size()) return bits;
    // The mask must share the text's layout of groups.
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] == ',') != (mask[i] == ',')) return bits;
    size_t k = 0; // position within the current group
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',') {
            k = 0;
            continue;
        }
        if (k < kMatches && (mask[i] == 'Y' || mask[i] == 'y') && c >= '0' && c <= '3')
            bits[k] |= static_cast<uint8_t>(1u << (c - '0'));
        ++k;
    }
    return bits;
}

} // namespace velquor
