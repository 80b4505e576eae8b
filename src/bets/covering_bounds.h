// The smallest binary and ternary covering codes known, for lengths up to 14
// and radii 1 to 3, transcribed from the published covering-code tables: the
// yardstick the matrix library's sizes are shown against.
#pragma once

#include <cstdint>
#include <optional>

namespace velquor {

struct TCoveringBound {
    int Q, N, R;
    int64_t Lower, Upper;
};

inline constexpr TCoveringBound kCoveringBounds[] = {
    {2, 1, 1, 1, 1},          {2, 2, 1, 2, 2},
    {2, 2, 2, 1, 1},          {2, 3, 1, 2, 2},
    {2, 3, 2, 2, 2},          {2, 3, 3, 1, 1},
    {2, 4, 1, 4, 4},          {2, 4, 2, 2, 2},
    {2, 4, 3, 2, 2},          {2, 5, 1, 7, 7},
    {2, 5, 2, 2, 2},          {2, 5, 3, 2, 2},
    {2, 6, 1, 12, 12},        {2, 6, 2, 4, 4},
    {2, 6, 3, 2, 2},          {2, 7, 1, 16, 16},
    {2, 7, 2, 7, 7},          {2, 7, 3, 2, 2},
    {2, 8, 1, 32, 32},        {2, 8, 2, 12, 12},
    {2, 8, 3, 4, 4},          {2, 9, 1, 62, 62},
    {2, 9, 2, 16, 16},        {2, 9, 3, 7, 7},
    {2, 10, 1, 107, 120},     {2, 10, 2, 24, 30},
    {2, 10, 3, 12, 12},       {2, 11, 1, 180, 192},
    {2, 11, 2, 37, 44},       {2, 11, 3, 15, 16},
    {2, 12, 1, 348, 380},     {2, 12, 2, 62, 78},
    {2, 12, 3, 19, 28},       {2, 13, 1, 607, 704},
    {2, 13, 2, 101, 128},     {2, 13, 3, 28, 42},
    {2, 14, 1, 1185, 1408},   {2, 14, 2, 170, 248},
    {2, 14, 3, 44, 64},       {3, 1, 1, 1, 1},
    {3, 2, 1, 3, 3},          {3, 2, 2, 1, 1},
    {3, 3, 1, 5, 5},          {3, 3, 2, 3, 3},
    {3, 3, 3, 1, 1},          {3, 4, 1, 9, 9},
    {3, 4, 2, 3, 3},          {3, 4, 3, 3, 3},
    {3, 5, 1, 27, 27},        {3, 5, 2, 8, 8},
    {3, 5, 3, 3, 3},          {3, 6, 1, 71, 73},
    {3, 6, 2, 15, 17},        {3, 6, 3, 6, 6},
    {3, 7, 1, 156, 186},      {3, 7, 2, 27, 34},
    {3, 7, 3, 11, 12},        {3, 8, 1, 403, 486},
    {3, 8, 2, 58, 81},        {3, 8, 3, 16, 27},
    {3, 9, 1, 1064, 1269},    {3, 9, 2, 132, 219},
    {3, 9, 3, 31, 54},        {3, 10, 1, 2854, 3645},
    {3, 10, 2, 323, 555},     {3, 10, 3, 61, 105},
    {3, 11, 1, 7832, 9477},   {3, 11, 2, 729, 729},
    {3, 11, 3, 129, 243},     {3, 12, 1, 21531, 27702},
    {3, 12, 2, 1919, 2187},   {3, 12, 3, 282, 657},
    {3, 13, 1, 59049, 59049}, {3, 13, 2, 5062, 6561},
    {3, 13, 3, 640, 1215},    {3, 14, 1, 166610, 177147},
    {3, 14, 2, 12323, 19683}, {3, 14, 3, 1553, 2187},
};

// The bounds of the pure shape (q = 2 or 3, length n, radius r), when listed.
inline std::optional<TCoveringBound> CoveringBound(int q, int n, int r) {
    for (const auto& b : kCoveringBounds)
        if (b.Q == q && b.N == n && b.R == r) return b;
    return std::nullopt;
}

// The bounds of a shape of twos binary and threes ternary positions at radius
// r, when known (Q is 2 or 3 for a pure shape, 0 for a mixed one). Besides the
// listed pure shapes: a shape no longer than r needs one row; one of length
// r + 1 with a binary position needs two, any two rows that differ everywhere
// (a point differing from both everywhere would need a third value there).
inline std::optional<TCoveringBound> ShapeBound(int twos, int threes, int r) {
    const int n = twos + threes;
    if (twos < 0 || threes < 0 || n == 0 || r < 0) return std::nullopt;
    const int q = threes == 0 ? 2 : twos == 0 ? 3 : 0;
    if (n <= r) return TCoveringBound{q, n, r, 1, 1};
    if (n == r + 1 && twos > 0) return TCoveringBound{q, n, r, 2, 2};
    if (q == 0) return std::nullopt;
    return CoveringBound(q, n, r);
}

} // namespace velquor
