/*
 * Lists the shapes of the matrix library, reads how many rows a level's file holds for each shape,
 * and measures whether a shape's rows cover its space. ReadShapes checks the file once and then
 * asks ReadMatrixRows for each shape. A missing matrix counts as zero rows, and any other failure
 * ends the read. Uncovered gives every assignment a number in a mixed radix, sets the rows to
 * distance 0, and widens the reached set one changed position at a time up to the radius; Covers
 * is Uncovered equal to zero.
 */
#include "bets/matrix_library.h"

#include <cstring>

#include "bets/matrix_shrink.h"
#include "core/lottery.h"

namespace velquor {

std::vector<TMatrixShape> TMatrixLibrary::Shapes() {
    std::vector<TMatrixShape> shapes;
    // Threes in the outer loop and twos in the inner one, skipping the empty shape: the same order
    // EncodeMatrixLibrary writes its directory in.
    for (int threes = 0; threes <= kMatches; ++threes)
        for (int twos = 0; threes + twos <= kMatches; ++twos)
            if (threes + twos >= 1) shapes.push_back({twos, threes, MatrixKey(twos, threes), 0});
    return shapes;
}

std::optional<std::vector<TMatrixShape>>
TMatrixLibrary::ReadShapes(const std::filesystem::path& folder, int level, std::string& message) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(MatrixFile(folder, level), ec)) {
        message = std::string(kMsgShrinkLibraryMissing);
        return std::nullopt;
    }
    std::vector<TMatrixShape> shapes = Shapes();
    for (TMatrixShape& s : shapes) {
        std::string why;
        const auto rows = ReadMatrixRows(MatrixFile(folder, level), s.Twos, s.Threes, why);
        if (rows) {
            s.Rows = static_cast<int64_t>(rows->size());
        } else if (why != kMsgShrinkNoMatrix) {
            message = why;
            return std::nullopt;
        }
    }
    return shapes;
}

int64_t TMatrixLibrary::Uncovered(const std::vector<uint32_t>& rows, int twos, int threes,
                                  int radius) {
    // Mixed radix: the threes are the first indices of a row, then the twos.
    const int n = threes + twos;
    std::vector<int> radix(static_cast<size_t>(n));
    std::vector<int64_t> weight(static_cast<size_t>(n));
    int64_t size = 1;
    // Weights are built from the last index: threes 1 and twos 2 give radix {3,2,2}, weights
    // {4,2,1} and size 12.
    for (int j = n - 1; j >= 0; --j) {
        radix[static_cast<size_t>(j)] = j < threes ? 3 : 2;
        weight[static_cast<size_t>(j)] = size;
        size *= radix[static_cast<size_t>(j)];
    }
    constexpr uint8_t kFar = 0xFF;
    std::vector<uint8_t> distance(static_cast<size_t>(size), kFar);
    std::vector<uint32_t> frontier, next;
    for (uint32_t row : rows) {
        int64_t point = 0;
        bool valid = true;
        for (int j = 0; j < n; ++j) {
            const uint32_t v = RowField(row, j + 1);
            // Fields are 1-based. A row with a field outside 1..radix is skipped, and a row equal
            // to an earlier one adds nothing to the frontier.
            if (v < 1 || static_cast<int>(v) > radix[static_cast<size_t>(j)]) valid = false;
            point += static_cast<int64_t>(v - 1) * weight[static_cast<size_t>(j)];
        }
        if (!valid || distance[static_cast<size_t>(point)] == 0) continue;
        distance[static_cast<size_t>(point)] = 0;
        frontier.push_back(static_cast<uint32_t>(point));
    }
    // Each step changes one position of every frontier point to each of its other values, so a
    // point is first marked with its distance to the nearest row. The loop stops early once no new
    // point appears.
    for (int step = 1; step <= radius && !frontier.empty(); ++step) {
        next.clear();
        for (uint32_t point : frontier) {
            for (int j = 0; j < n; ++j) {
                const int64_t w = weight[static_cast<size_t>(j)];
                const int r = radix[static_cast<size_t>(j)];
                const int digit = static_cast<int>((point / w) % r);
                for (int v = 0; v < r; ++v) {
                    if (v == digit) continue;
                    // Only this position's digit changes: with weight 4 and digit 2, value 0 gives
                    // point − 8.
                    const auto neighbour = static_cast<uint32_t>(point + (v - digit) * w);
                    if (distance[neighbour] != kFar) continue;
                    distance[neighbour] = static_cast<uint8_t>(step);
                    next.push_back(neighbour);
                }
            }
        }
        frontier.swap(next);
    }
    int64_t uncovered = 0;
    // Points still at kFar lie farther than radius from every row.
    for (uint8_t d : distance) uncovered += d == kFar;
    return uncovered;
}

bool TMatrixLibrary::Covers(const std::vector<uint32_t>& rows, int twos, int threes, int radius) {
    return Uncovered(rows, twos, threes, radius) == 0;
}

} // namespace velquor
