// Fixed point with four decimals, as money and odds are kept, and the
// rounding every computation on it uses: to the nearest, halves to even.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace velquor {

// 1.0000 is 10000.
using TCurrency = int64_t;
inline constexpr TCurrency kCurrencyOne = 10000;
using TArrCurrency = std::vector<TCurrency>;

// x / d rounded to the nearest integer, halves to even (d > 0).
template <typename T> constexpr T RoundDivEven(T x, T d) {
    T q = x / d;
    const T r = x % d;
    const T twice = r < 0 ? -2 * r : 2 * r;
    if (twice > d || (twice == d && (q & 1) != 0)) q += x < 0 ? -1 : 1;
    return q;
}

// One step of an odds product: p × odds / 10000, rounded halves to even.
// Products beyond the 64-bit range stay at its end rather than wrap.
inline TCurrency MulOdds(TCurrency p, TCurrency odds) {
    int64_t x;
    if (!__builtin_mul_overflow(p, odds, &x)) return RoundDivEven<int64_t>(x, kCurrencyOne);
    const __int128 q = RoundDivEven<__int128>(static_cast<__int128>(p) * odds, kCurrencyOne);
    if (q > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (q < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return static_cast<TCurrency>(q);
}

} // namespace velquor
