// The matrix library as a whole: the shapes of a level's file with their
// row counts, and the check that a shape's rows really cover its space.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velquor {

struct TMatrixShape {
    int Twos = 0;
    int Threes = 0;
    int32_t Key = 0;
    int64_t Rows = 0; // 0: no matrix for this shape
};

class TMatrixLibrary {
public:
    // The 119 shapes with 1 to 14 compound positions, threes first.
    static std::vector<TMatrixShape> Shapes();
    // The shapes of a level's file with the rows it holds; nothing (with the
    // reason) when the file cannot be read.
    static std::optional<std::vector<TMatrixShape>> ReadShapes(const std::filesystem::path& folder,
                                                               int level, std::string& message);
    // True when every assignment of the shape's threes and twos lies within
    // radius differing positions of some row (a breadth-first search from
    // all rows at once).
    static bool Covers(const std::vector<uint32_t>& rows, int twos, int threes, int radius);
    // The number of assignments farther than radius from every row.
    static int64_t Uncovered(const std::vector<uint32_t>& rows, int twos, int threes, int radius);
};

} // namespace velquor
