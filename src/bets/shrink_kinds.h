// The kinds of shrink of an existing result (TChip::ShrinkResult), shared by
// the engine, the result menu and the command line.
#pragma once

namespace velquor {

// Greedy covering: every bet within `kind` misses of a kept one.
inline constexpr int kShrinkGreedyFirst = 1;
inline constexpr int kShrinkGreedyLast = 20;
// The nearest-bet shrink at level 1.
inline constexpr int kShrinkNearest = 101;
// Matrix covering at level kind mod 100.
inline constexpr int kShrinkMatrixBase = 100;
inline constexpr int kShrinkMatrixFirst = 102;
inline constexpr int kShrinkMatrixLast = 200;

// What the result menu offers: "投注结果缩水" the greedy kinds up to 10
// (guarantee 14 - kind), "自由缩水" the kinds 101 to 103 (guarantee 13 to 11).
inline constexpr int kShrinkMenuGreedyLast = 10;
inline constexpr int kShrinkMenuFreeLast = kShrinkMatrixBase + 3;

constexpr bool IsGreedyShrinkKind(int kind) {
    return kind >= kShrinkGreedyFirst && kind <= kShrinkGreedyLast;
}
constexpr bool IsMatrixShrinkKind(int kind) {
    return kind >= kShrinkMatrixFirst && kind <= kShrinkMatrixLast;
}
constexpr int ShrinkKindLevel(int kind) {
    return kind % kShrinkMatrixBase;
}

} // namespace velquor
