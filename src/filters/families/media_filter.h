// "超级媒体过滤": for every ticked media row, the number of matches where a
// bet agrees with the tip, kept or removed by a hit range, with a wider
// tolerance range per row that feeds the over-tolerance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filters/filter.h"

namespace velquor {

inline constexpr std::string_view kSupMediaName = "超级媒体过滤";

// One ticked row, ready for the inner loop.
struct TMediaHitItem {
    TBinChipF Tip{};
    bool Delete = false;
    int32_t HitMin = 0;
    int32_t HitMax = 0;
    int32_t TolMin = 0;
    int32_t TolMax = 0;
};
using TArrSupShotNumSet2 = std::vector<TMediaHitItem>;

class TSupMTFilter : public TSupFilter {
public:
    TSupMTFilter() : TSupFilter(std::string(kSupMediaName)) {}

    TArrSupShotNumSet2 Items;

    void Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) override;
    void Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) override;
    // A text naming a ".zsm" file is replaced by the file's rows first.
    bool Prepare() override;
    // Prepare of the rows in Text as they stand: the one reading of a super
    // media file's content (tolerance lines, then rows; only the ticked rows
    // must be whole, other lines, empty ones too, are passed over).
    bool PrepareRows();
    // A text with line breaks is taken as it is, so a ";" in a media name
    // stays; a one-line text is the scheme file's storage and is decoded.
    bool ParseText() override;
    bool ThreadSafe() const override { return true; }

    // The whole content of a super media file, UTF-8 lines joined by CR LF;
    // false (text empty) when it is missing, unreadable or not GBK.
    static bool ReadSuperMediaFile(const std::string& file, std::string& text);
    // Whether a filter text names a super media file rather than holding rows.
    static bool NamesSuperMediaFile(std::string_view text);
};

} // namespace velquor
