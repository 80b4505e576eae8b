// Free selection: thinning a result at random, or keeping records by number
// or by their bet count.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bets/op_result.h"

namespace velquor {

class TChipStream;
class TProgress;

inline constexpr std::string_view kMsgBadAmount = "对不起，请正确设置投注金额！";
inline constexpr std::string_view kMsgBadSelectParams = "对不起，请正确设置选注参数！";
inline constexpr std::string_view kMsgNothingSelected =
    "对不起，本次选注没有选出任何投注，投注结果保持不变！";
inline constexpr int64_t kDefaultAmount = 2000;
inline constexpr int kYuanPerBet = 2;

enum class TRandRange { All, Odd, Even, Uniform };

struct TRandSelectOptions {
    bool LimitAmount = false;
    int64_t Amount = kDefaultAmount; // yuan; the target is Amount div 2 bets
    TRandRange Range = TRandRange::All;
    uint32_t Seed = 0; // 0: the clock
};

enum class TCustomMode { ByNumber, ByBetCount };

struct TCustomSelectOptions {
    TCustomMode Mode = TCustomMode::ByNumber;
    int64_t From = 0; // record numbers from 1, or bet counts; both included
    int64_t To = 0;
};

struct TRandSelect {
    // A number box: digits only; an empty box counts as 0.
    static std::optional<int64_t> ParseBox(std::string_view text);

    // Splits the result, then keeps a random part of it. A target of no bet
    // leaves the result as it was and says so.
    static TOpResult Random(TChipStream& store, const TRandSelectOptions& options,
                            TProgress* progress);
    // Keeps the records numbered From..To, or those whose bet count lies in
    // From..To; the total loses the bets of the records dropped.
    static TOpResult Custom(TChipStream& store, const TCustomSelectOptions& options,
                            TProgress* progress);

    static std::string DoneMessage(int64_t before, int64_t after);
};

} // namespace velquor
