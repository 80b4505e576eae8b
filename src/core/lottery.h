// The lottery definition, result codes and the four forms of a single bet.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velquor {

struct TLotteryInfo {
    int32_t LotteryID;
    std::string_view LotteryName;
    int32_t MatchCount;
    int32_t ExtraCount;
};

inline constexpr TLotteryInfo LotteryInfo{11, "中国足球胜负彩票", 14, 0};

inline constexpr int kMatches = 14;
inline constexpr int32_t kSpaceSize = 4782969; // 3^14
inline constexpr int32_t kMaxIndex = kSpaceSize - 1;

// One numeric code (0, 1, 3) per position.
struct TBinChipD : std::array<uint8_t, kMatches> {};
// One bit set per position: 1, 2, 8 for codes 0, 1, 3; unions for compound positions.
struct TBinChipF : std::array<uint8_t, kMatches> {};
static_assert(sizeof(TBinChipD) == kMatches && sizeof(TBinChipF) == kMatches);

using TArrBinChipD = std::vector<TBinChipD>;
using TArrBinChipF = std::vector<TBinChipF>;
using TStrArrayChip = std::vector<std::string>;
using TIntArrayChip = std::vector<int32_t>;
using TByteArrayChip = std::vector<uint8_t>;
// Flags of the matches a computation looks at.
using TPositionSet = std::array<bool, kMatches>;
// Three texts of one code per match: by odds favourite, middle, highest; by
// tips most, second most, least recommended.
using TCodeTexts = std::array<std::string, 3>;

inline constexpr uint8_t kBitAll = 11; // bits of codes 0, 1 and 3

// Code tables. The entries for code 2 / bit 4 are no result of this lottery but
// keep every 4-bit lookup defined.
inline constexpr std::string_view CodeChar = "0123";
inline constexpr std::array<uint8_t, 4> CharCode{0, 1, 2, 3};
inline constexpr std::array<uint8_t, 4> CharBit{1, 2, 4, 8};
inline constexpr std::array<uint8_t, 4> CodeBit{1, 2, 4, 8};
inline constexpr std::array<std::string_view, 16> BitLetters{"#",  "0",   "1",   "01",  "2",  "02",
                                                             "12", "012", "3",   "03",  "13", "013",
                                                             "23", "023", "123", "0123"};
inline constexpr std::array<std::string_view, 16> BitGroup{
    "#", "0",    "1",    "(01)",  "2",    "(02)",  "(12)",  "(012)",
    "3", "(03)", "(13)", "(013)", "(23)", "(023)", "(123)", "(0123)"};
inline constexpr std::array<uint8_t, 3> NeighbourCodes{0, 1, 3};
inline constexpr std::array<int32_t, kMatches> IndexWeight{
    1594323, 531441, 177147, 59049, 19683, 6561, 2187, 729, 243, 81, 27, 9, 3, 1};

// Highest numeric code of a bit set: 0 for the empty set, 3 for 9 and above.
constexpr uint8_t BitMaxCode(uint8_t bits) {
    constexpr std::array<uint8_t, 9> table{0, 0, 1, 1, 2, 2, 3, 3, 3};
    return bits >= 9 ? 3 : table[bits];
}

// Conversions between the forms of a single bet. They never read or write past
// their records and accept any input.
int32_t TextIndex(std::string_view text);
int32_t BinIndex(const TBinChipD& codes);
std::string IndexText(int32_t index);
TBinChipF IndexBin(int32_t index);
TByteArrayChip TextToCodes(std::string_view text);
std::string CodesToText(const TBinChipD& codes);
TBinChipD BinToCodes(const TBinChipF& bits);
TBinChipF CodesToBin(const TBinChipD& codes);
bool IsSingleText(std::string_view text);
bool WildEqual(std::string_view a, std::string_view b);
bool IsSingleBin(const TBinChipF& bits);

// Position masks: 'Y' selects a position, anything else does not.
std::string ApplyPosMask(std::string_view text, std::string_view mask);
int PosMaskFlags(std::string_view mask, std::array<uint8_t, kMatches>& flags);
TBinChipF MaskedBits(std::string_view text, std::string_view mask);

} // namespace velquor
