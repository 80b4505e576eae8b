/*
 * Maps shrink levels to their texts and library files, reads and writes the matrix library format,
 * and shrinks one compound with it. A library file holds a 32-byte header, a directory of 119
 * little-endian entries (key, row count, 1-based offset, zero), then the rows as 32-bit words.
 * ShrinkInto splits the compound into choices for each position and counts the two- and
 * three-choice positions to find the shape. It then numbers the positions threes first, reads that
 * shape's rows and writes one record per row. MatrixShrinkRefusal runs the same path without a
 * target and keeps only the message.
 */
#include "bets/matrix_shrink.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/lottery.h"
#include "core/str_util.h"

namespace velquor {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 3> kLevelTexts{"中14保13", "中14保12", "中14保11"};
constexpr std::array<std::string_view, 3> kLevelFiles{"qho.dll", "pav.dll", "tevo.dll"};

int32_t ReadInt32(const unsigned char* p) {
    uint32_t v = 0;
    // Little-endian, byte 0 lowest: bytes 01 02 00 00 give 0x201 = 513.
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return static_cast<int32_t>(v);
}

void PutInt32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint8_t DigitBits(std::string_view text) {
    uint8_t bits = 0;
    // The characters '0', '1' and '3' map to bits 1, 2 and 8, and any other character adds
    // nothing, so "03" gives 9.
    for (char c : text) bits |= c == '0' ? 1 : c == '1' ? 2 : c == '3' ? 8 : 0;
    return bits;
}

// A position of the compound while shrinking: its choices and their code sets.
struct TShapePos {
    // One choice means the position is fixed to the code set in Sets[0].
    int Choices = 1;
    std::array<uint8_t, 3> Sets{};
    int Index = 0; // 1-based position index in the matrix rows
};

// False when the item gives an empty code set.
bool BuildShapePos(std::string_view item, bool kept, TShapePos& pos) {
    // A kept position, or an item of at most one character, is a single choice that holds all its
    // codes.
    if (kept || item.size() <= 1) {
        pos.Choices = 1;
        pos.Sets[0] = DigitBits(item);
        return pos.Sets[0] != 0;
    }
    if (item.size() <= 3) {
        pos.Choices = static_cast<int>(item.size());
        // Each character is its own choice: "013" gives the sets 1, 2 and 8.
        for (size_t i = 0; i < item.size(); ++i) pos.Sets[i] = DigitBits(item.substr(i, 1));
    } else {
        // Longer items are cut in three parts, the third taking the rest.
        const size_t part = static_cast<size_t>(std::lround(static_cast<double>(item.size()) / 3));
        // Seven characters give part = lround(7/3) = 2, so the choices take characters 0–1, 2–3
        // and 4–6.
        pos.Choices = 3;
        pos.Sets[0] = DigitBits(item.substr(0, part));
        pos.Sets[1] = DigitBits(item.substr(part, part));
        pos.Sets[2] = DigitBits(item.substr(2 * part));
    }
    // A code written twice can make two choices the same set; choosing
    // between them would only write the same bets twice.
    int distinct = 0;
    // Duplicates are compacted in place in first-seen order, and an empty set in any choice fails
    // the whole item.
    for (int i = 0; i < pos.Choices; ++i) {
        if (pos.Sets[i] == 0) return false;
        if (std::find(pos.Sets.begin(), pos.Sets.begin() + distinct, pos.Sets[i]) ==
            pos.Sets.begin() + distinct)
            pos.Sets[distinct++] = pos.Sets[i];
    }
    // Choices can drop from 3 to 2 or 1, which moves the position into another shape.
    pos.Choices = distinct;
    return true;
}

} // namespace

// The text is compared exactly, and unknown text falls back to level 1.
int ShrinkLevelOf(std::string_view setting) {
    if (setting == kLevelTexts[1]) return 2;
    if (setting == kLevelTexts[2]) return 3;
    return 1;
}

std::string_view ShrinkLevelText(int level) {
    return level >= 1 && level <= 3 ? kLevelTexts[level - 1] : kLevelTexts[0];
}

fs::path MatrixFile(const fs::path& folder, int level) {
    // Levels out of range map to the first file, as in ShrinkLevelText.
    return folder / kLevelFiles[level >= 1 && level <= 3 ? level - 1 : 0];
}

// Twos 2 and threes 1 give 12, which is also the shape's number of assignments. Unique
// factorisation keeps the keys of different shapes apart.
int32_t MatrixKey(int twos, int threes) {
    int32_t key = 1;
    for (int i = 0; i < twos; ++i) key *= 2;
    for (int i = 0; i < threes; ++i) key *= 3;
    return key;
}

std::optional<std::vector<uint32_t>> ReadMatrixRows(const fs::path& file, int twos, int threes,
                                                    std::string& message) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        message = kMsgShrinkLibraryMissing;
        return std::nullopt;
    }
    // The size is taken first so that every later offset and row count can be checked against it.
    const uintmax_t size = fs::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        message = kMsgShrinkLibraryMissing;
        return std::nullopt;
    }
    // A file shorter than the header plus the directory cannot hold the directory.
    if (size < static_cast<uintmax_t>(kMatrixDirectoryEnd)) {
        message = kMsgShrinkLibraryBroken;
        return std::nullopt;
    }
    std::array<unsigned char, kMatrixEntries * kMatrixEntrySize> directory{};
    in.seekg(kMatrixHeaderSize);
    if (!in.read(reinterpret_cast<char*>(directory.data()), directory.size())) {
        message = kMsgShrinkLibraryBroken;
        return std::nullopt;
    }
    const int32_t key = MatrixKey(twos, threes);
    // The first entry with the key decides. If that entry has 0 rows, the loop breaks and the
    // result is the no-matrix message.
    for (int e = 0; e < kMatrixEntries; ++e) {
        const unsigned char* entry = directory.data() + e * kMatrixEntrySize;
        if (ReadInt32(entry) != key) continue;
        const int32_t rows = ReadInt32(entry + 4);
        const int32_t position = ReadInt32(entry + 8);
        if (rows == 0) break;
        // Directory offsets count from 1.
        const int64_t first = static_cast<int64_t>(position) - 1;
        // More rows than the shape has assignments is no covering: a file of
        // that size is refused rather than read into memory.
        if (rows < 0 || rows > key || first < 0 ||
            static_cast<uintmax_t>(first) + 4 * static_cast<uintmax_t>(rows) > size) {
            message = kMsgShrinkLibraryBroken;
            return std::nullopt;
        }
        std::vector<unsigned char> bytes(4 * static_cast<size_t>(rows));
        in.seekg(first);
        if (!in.read(reinterpret_cast<char*>(bytes.data()),
                     static_cast<std::streamsize>(bytes.size()))) {
            message = kMsgShrinkLibraryBroken;
            return std::nullopt;
        }
        std::vector<uint32_t> out(static_cast<size_t>(rows));
        for (size_t r = 0; r < out.size(); ++r) {
            const uint32_t row = static_cast<uint32_t>(ReadInt32(bytes.data() + 4 * r));
            // Every compound index must choose one of its position's codes.
            for (int j = 1; j <= threes + twos; ++j) {
                const uint32_t v = RowField(row, j);
                // Two-choice indices follow the threes, so value 3 is refused there; three-choice
                // fields may hold 1 to 3.
                if (v == 0 || (j > threes && v > 2)) {
                    message = kMsgShrinkLibraryBroken;
                    return std::nullopt;
                }
            }
            out[r] = row;
        }
        return out;
    }
    // Reached when no entry has the key or its entry has no rows.
    message = kMsgShrinkNoMatrix;
    return std::nullopt;
}

std::string EncodeMatrixLibrary(const std::map<int32_t, std::vector<uint32_t>>& rowsByKey) {
    // The header stays zero; only the directory and the body carry data.
    std::string head(kMatrixHeaderSize, '\0');
    std::string directory;
    std::string body;
    for (int threes = 0; threes <= kMatches; ++threes)
        for (int twos = 0; twos + threes <= kMatches; ++twos) {
            if (twos + threes == 0) continue;
            const int32_t key = MatrixKey(twos, threes);
            const auto it = rowsByKey.find(key);
            const size_t rows = it == rowsByKey.end() ? 0 : it->second.size();
            PutInt32(directory, static_cast<uint32_t>(key));
            PutInt32(directory, static_cast<uint32_t>(rows));
            // Offsets are 1-based from the start of the file, so the first body row sits at
            // kMatrixDirectoryEnd + 1, which the reader turns back into kMatrixDirectoryEnd.
            PutInt32(directory,
                     rows == 0 ? 0 : static_cast<uint32_t>(kMatrixDirectoryEnd + body.size() + 1));
            // The fourth word of each entry is written as zero, and the reader never reads it.
            PutInt32(directory, 0);
            if (rows)
                for (uint32_t row : it->second) PutInt32(body, row);
        }
    return head + directory + body;
}

namespace {

// The shrink written into target, or only checked when target is null.
int64_t ShrinkInto(std::string_view compound, TChipStream* target, int level,
                   std::string_view keepMask, const fs::path& matrixFolder, std::string& message) {
    std::vector<std::string> items;
    for (const auto& item : SplitAt(compound, ',')) items.push_back(Trim(item));
    // The items are trimmed, and the compound must have exactly kMatches of them and a bet count
    // above zero.
    if (TAChipFunc::TextCount(compound) == 0 || items.size() != kMatches) {
        message = kMsgShrinkCompoundWrong;
        return -1;
    }
    std::array<uint8_t, kMatches> keep{};
    // A nonzero keep[k] marks a kept position, and BuildShapePos makes such a position a single
    // choice.
    PosMaskFlags(keepMask, keep);
    std::array<TShapePos, kMatches> shape{};
    int twos = 0, threes = 0;
    for (int k = 0; k < kMatches; ++k) {
        if (!BuildShapePos(items[k], keep[k] != 0, shape[k])) {
            message = kMsgShrinkCompoundWrong;
            return -1;
        }
        twos += shape[k].Choices == 2;
        threes += shape[k].Choices == 3;
    }
    // Indices: three-code positions first, then two-code, then the rest.
    int next = 1;
    // Positions with choices 2, 3, 1, 3 get the indices 3, 1, 4, 2. This is the layout
    // ReadMatrixRows checks: threes first, then twos.
    for (int choices : {3, 2, 1})
        for (auto& pos : shape)
            if (pos.Choices == choices) pos.Index = next++;

    const fs::path file = MatrixFile(matrixFolder, level);
    const auto rows = ReadMatrixRows(file, twos, threes, message);
    // A failed read leaves the message that ReadMatrixRows set; nothing has been written to target
    // yet.
    if (!rows) return -1;

    // Without a target every check has passed, and 0 tells MatrixShrinkRefusal the shrink would
    // run.
    if (!target) return 0;
    // Every row's own count: the parts of a cut item need not be of one size.
    int64_t bets = 0;
    TBinChipF record{};
    for (uint32_t row : *rows) {
        for (int k = 0; k < kMatches; ++k) {
            const TShapePos& pos = shape[k];
            // Row fields are 1-based, so one is subtracted to pick the set; single-choice
            // positions ignore the row.
            record[k] = pos.Choices == 1 ? pos.Sets[0] : pos.Sets[RowField(row, pos.Index) - 1];
        }
        bets += target->AddBin(record);
    }
    return bets;
}

} // namespace

int64_t MatrixShrink(std::string_view compound, TChipStream& target, int level,
                     std::string_view keepMask, const fs::path& matrixFolder,
                     std::string& message) {
    return ShrinkInto(compound, &target, level, keepMask, matrixFolder, message);
}

std::string MatrixShrinkRefusal(std::string_view compound, int level, std::string_view keepMask,
                                const fs::path& matrixFolder) {
    std::string message;
    // Only a negative result carries a refusal, and any other result gives the empty text.
    return ShrinkInto(compound, nullptr, level, keepMask, matrixFolder, message) < 0 ? message : "";
}

} // namespace velquor
