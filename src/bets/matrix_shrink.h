// Shrinking (缩水) a compound by the covering matrices of the matrix library:
// the library file format, its reader, and the shrink of one compound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquor {

class TChipStream;

inline constexpr std::string_view kMsgShrinkCompoundWrong = "投注出错，可能投注复式未正确设置！";
inline constexpr std::string_view kMsgShrinkLibraryMissing = "对不起，缩水库文件丢失！";
inline constexpr std::string_view kMsgShrinkNoMatrix =
    "对不起，暂时无法对该组合类型的投注复式进行缩水！";
inline constexpr std::string_view kMsgShrinkLibraryBroken = "对不起，缩水库文件格式错误！";
inline constexpr std::string_view kMsgShrinkFailed = "对不起，缩水处理失败，可能缩水矩阵库错误！";
inline constexpr std::string_view kMsgShrinkCancelled = "缩水操作被用户取消！";
inline constexpr std::string_view kShrinkStep = "进行缩水处理";

inline constexpr int kMatrixHeaderSize = 32;
inline constexpr int kMatrixEntries = 119;
inline constexpr int kMatrixEntrySize = 16;
inline constexpr int kMatrixDirectoryEnd = kMatrixHeaderSize + kMatrixEntries * kMatrixEntrySize;

// 2 for "中14保12", 3 for "中14保11", 1 for any other text.
int ShrinkLevelOf(std::string_view setting);
// "中14保13", "中14保12", "中14保11" for the levels 1..3 (1 otherwise).
std::string_view ShrinkLevelText(int level);
// The library file of a level in the matrix folder.
std::filesystem::path MatrixFile(const std::filesystem::path& folder, int level);
// The directory key of a shape: 2^twos × 3^threes.
int32_t MatrixKey(int twos, int threes);

// One matrix row: value v (1..3) of position index j (1..14) in bits 2j-2, 2j-1.
inline uint32_t RowField(uint32_t row, int index) {
    return (row >> (2 * index - 2)) & 3u;
}

// The rows of the shape with the key, or nothing with the reason in message:
// the file is read as untrusted, every offset checked against its size.
std::optional<std::vector<uint32_t>> ReadMatrixRows(const std::filesystem::path& file, int twos,
                                                    int threes, std::string& message);

// A library file's bytes: the 119 shapes in (threes, twos) order, the rows of
// those given by key, every other shape without rows.
std::string EncodeMatrixLibrary(const std::map<int32_t, std::vector<uint32_t>>& rowsByKey);

// The matrix shrink of one compound (comma form, items in choice order) into
// target: one record per row, kept positions (`Y` in keepMask) holding all
// their codes. The number of bets, or -1 with the reason in message and
// target untouched.
int64_t MatrixShrink(std::string_view compound, TChipStream& target, int level,
                     std::string_view keepMask, const std::filesystem::path& matrixFolder,
                     std::string& message);
// Why MatrixShrink would refuse, checked without writing; empty when it runs.
std::string MatrixShrinkRefusal(std::string_view compound, int level, std::string_view keepMask,
                                const std::filesystem::path& matrixFolder);

} // namespace velquor
