// The bet store: one block of a 32-byte header and 14-byte bit records, which
// is also, byte for byte, the binary result file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/lottery.h"

namespace velquor {

class TAtomicFile;
class TProgress;
class TPrompt;

// Memory for large blocks comes in huge pages where the system offers them:
// a store of millions of records then costs a few page faults, not tens of
// thousands.
void* AllocateBlockMemory(size_t bytes);
void FreeBlockMemory(void* p, size_t bytes) noexcept;

// A vector that leaves new bytes uninitialised: a store of millions of
// records is written once, not zeroed first.
template <class T> struct TDefaultInitAllocator {
    using value_type = T;
    TDefaultInitAllocator() noexcept = default;
    template <class U> TDefaultInitAllocator(const TDefaultInitAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateBlockMemory(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { FreeBlockMemory(p, n * sizeof(T)); }
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const TDefaultInitAllocator<U>&) const noexcept {
        return true;
    }
};
using TBlock = std::vector<uint8_t, TDefaultInitAllocator<uint8_t>>;

inline constexpr int kHeaderSize = 32;
inline constexpr int kRecordSize = 14;
inline constexpr int kPageSize = 1000;
// Header bytes 16..31: zeros in a new store, kept as loaded otherwise.
inline constexpr int kReservedAt = 16;
inline constexpr int kReservedSize = 16;

inline constexpr std::string_view kMsgRangeError = "投注结果序号超过上限或下限！";
inline constexpr std::string_view kMsgResultFileFormat = "对不起，投注结果文件格式错误！";
inline constexpr std::string_view kMsgResultEmpty = "对不起，投注结果为空，请先进行投注操作！";

class TRangeError : public std::out_of_range {
public:
    TRangeError() : std::out_of_range(std::string(kMsgRangeError)) {}
};

// What a result report carries besides the records.
struct TReportOptions {
    int SinglesPerLine = 1;   // 1..9
    int CompoundsPerLine = 1; // 1..9
    std::string Info;         // the information block, as given
    std::string Separator;    // at most one character
    int GroupLength = 4;
    int BlankEvery = 0; // an empty line after every n-th line; 0: none
    std::string Issue;
    std::string Compound;     // the bet editor's compound text
    std::string ContactLine1; // maker's telephone and fax
    std::string ContactLine2; // maker's web and e-mail address
    std::string DateTime;     // "yyyy-mm-dd hh:nn:ss"; empty: now
};

// A tip a medium published for an issue.
struct TMediaChip {
    std::string Name;
    std::string Tip;
};
using TArrMediaChip = std::vector<TMediaChip>;

class TChipStream {
public:
    TChipStream();
    // Loads the file when it exists and is a valid binary result file.
    explicit TChipStream(std::filesystem::path fileName);

    const std::filesystem::path& FileName() const { return fileName_; }
    int32_t TotalBets() const { return totalBets_; }
    int32_t RecordCount() const { return recordCount_; }
    int32_t CompoundCount() const { return compoundCount_; }
    const TBlock& Block() const { return block_; }

    void InitHeader();
    void WriteHeader();
    void Recount();
    // Recounts the records and sets the two totals, as generation fixes them
    // after a run.
    void SetTotals(int32_t totalBets, int32_t compoundCount);
    void ClearAll();
    int32_t PageCount() const;
    bool HasBets(TPrompt* warn = nullptr) const;

    TBinChipF Record(int32_t index) const;
    // Positions the store at a record; RecordCount is the end.
    void SeekRecord(int32_t index);
    int32_t Position() const { return position_; }

    int32_t DeleteRange(int32_t first, int32_t last);
    int64_t AddText(std::string_view text);
    int64_t AddTextFrom(std::string_view /*ignored*/, std::string_view text) {
        return AddText(text);
    }
    int64_t AddBin(const TBinChipF& record);
    int32_t GetTextList(std::vector<std::string>& list, bool numbered) const;
    void SplitLists(std::vector<std::string>& singles, std::vector<std::string>& compounds,
                    size_t limit = kMatches) const;
    std::string GetText(std::string_view separator = "\r\n") const;
    int32_t SetFromList(const std::vector<std::string>& list, int32_t total);
    int32_t SetFromText(std::string_view text, int32_t total, std::string_view separator = "\r\n");
    TArrBinChipF GetAll() const;
    int32_t SetAll(const TArrBinChipF& records, int32_t total);
    void ReplaceText(int32_t index, std::string_view text);
    void ReplaceBin(int32_t index, const TBinChipF& record);
    std::string UnionAll() const;
    void GetPage(std::vector<std::string>& list, int32_t page) const;

    // Takes a whole block (header space and records of codes 0..3) as the
    // content: every record counts as one single bet.
    void AdoptSingles(TBlock&& block);
    // Exchanges the whole content (block, totals, position) with another store.
    void Swap(TChipStream& other) noexcept;

    // Writes the single bets of a record at the current position.
    void ExpandBin(const TBinChipF& record, int depth = 0);

    // ".txt" and ".zc" as text, anything else binary; a super media file
    // (".zsm") is refused, since it would not load back as the same bets.
    bool SaveToResultFile(const std::filesystem::path& file);
    // Writes the result file of that name (its extension chooses the format)
    // into an open save, for callers that commit several files together.
    bool WriteResultFile(TAtomicFile& out, const std::filesystem::path& file);
    // Bets loaded (0 for a binary file, or a file that does not exist); -1
    // when the file is refused, the store then being left as it was.
    int64_t LoadFromResultFile(const std::filesystem::path& file);
    // False (LastError set when the reason is the store's or the options')
    // when the report cannot be written; a separator the reader could not
    // take out again is refused.
    bool SaveReport(const std::filesystem::path& file, const TReportOptions& options);
    const std::string& LastError() const { return lastError_; }

    // False when cancelled; the store is then as it was.
    bool MergeToCompounds(TProgress* progress = nullptr);
    bool ExpandCompounds(TProgress* progress = nullptr);
    // The bytes ExpandCompounds then SaveToResultFile would write, streamed
    // into the file: memory stays that of the store, however many single
    // bets the compounds hold. The store itself is left as it is; false when
    // refused (LastError set), cancelled or the file cannot be written.
    bool SaveExpanded(const std::filesystem::path& file, TProgress* progress = nullptr);
    // Modes 1 (record order), 21/22 (bet count), 23/24 (odds sum) and 25/26
    // (odds product), ascending for odd modes; the odds modes expand the
    // compounds first and need the issue's odds text. False when nothing was
    // done: fewer than 2 records, an unknown mode, or odds missing.
    bool SortBy(int mode, TProgress* progress = nullptr, std::string_view oddsText = {});
    static bool IsOddsSort(int mode) { return mode % 10 >= 3 && mode % 10 <= 6; }
    void Shuffle(uint32_t seed = 0);

    // The media tips of a media bet file (".mdc") or a super media file
    // (".zsm"), appended to tips from the last line to the first; false when
    // the file is missing or refused.
    static bool LoadMedia(const std::filesystem::path& file, TArrMediaChip& tips,
                          std::string* error = nullptr);

    // Format R appended to two lists, the separators taken out; -1 when the
    // file is refused, the lists then being left as they were.
    static int32_t ReadReport(const std::filesystem::path& file,
                              std::vector<std::string>& compounds,
                              std::vector<std::string>& singles, std::string* error = nullptr);

private:
    bool LoadBinary(TBlock&& bytes);
    static std::optional<TBlock> ReadBlockFile(const std::filesystem::path& file);
    bool LoadText(const std::filesystem::path& file, int64_t& bets);
    bool LoadMediaFile(const std::filesystem::path& file, int64_t& bets);
    void SetRecords(const TArrBinChipF& records);
    void Refuse(std::string_view message) { lastError_ = message; }

    std::filesystem::path fileName_;
    TBlock block_;
    int32_t totalBets_ = 0;
    int32_t recordCount_ = 0;
    int32_t recordSize_ = kRecordSize;
    int32_t compoundCount_ = 0;
    int32_t position_ = 0;
    std::string lastError_;
};

} // namespace velquor
