/*
 * Keeps a set of lottery bets as one byte block: a header holding total bets, record count, record
 * size and compound count, then one record of kRecordSize bytes per bet, each byte a bit set of
 * the codes allowed at that position. Changes to the totals end in WriteHeader so the header and
 * the counters agree; ReplaceBin, ExpandBin and SetRecords leave that to their caller, and
 * position_ marks where ExpandBin writes next. Result files are read as the raw block, as plain
 * text lines, as reports written by SaveReport, or as media files of "|" fields. The text loaders
 * walk a file twice, first counting and then filling a block of exactly that size, and swap it in
 * only when both passes agree. Saves go through TAtomicFile and end in Commit, and merging,
 * expanding and sorting report to an optional TProgress whose cancel leaves the store as it was.
 */
#include "bets/chip_stream.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>
#include <new>
#include <optional>

#include <sys/mman.h>

#include "core/a_chip_func.h"
#include "core/interaction.h"
#include "core/lot_func.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/euro_bet.h"

namespace velquor {

namespace fs = std::filesystem;

namespace {

// Beyond this many records a store is refused rather than exhaust memory.
constexpr int64_t kMaxRecords = 64 * 1024 * 1024;
// Text files are read line by line, so no line is too long; the file's size
// is bounded instead, far above the largest text the program writes (a
// report of every bet of the space is about 140 MB). The writers keep to the
// same bound, so whatever they write loads back.
constexpr int64_t kMaxTextFile = int64_t{1} << 30;
// A media tip longer than this is no bet: counting the bets of such a text
// would take memory out of all proportion.
constexpr size_t kMaxTipText = 4096;
// Long loops report progress and check for cancellation once every this many steps rather than on
// each step.
constexpr int kProgressEvery = 500;
constexpr size_t npos = std::string_view::npos;

constexpr std::string_view kMsgTextTooLarge = "对不起，投注结果过大，无法保存为文本文件！";
constexpr std::string_view kMsgNoSuperMedia =
    "对不起，超级媒体文件(*.zsm)由媒体窗口生成，投注结果不能保存为超级媒体文件！";

// Narrows a 64-bit count by clamping instead of wrapping: 3,000,000,000 gives INT32_MAX, so a bet
// total that grows past the header's range stops at its edge.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Stores v little-endian, lowest byte first: 0x01020304 becomes the bytes 04 03 02 01 and -1 four
// bytes of 0xFF, so the header's byte order does not depend on the machine.
void PutInt(TBlock& block, size_t offset, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) block[offset + k] = static_cast<uint8_t>(u >> (8 * k));
}

// Reverse of PutInt; the caller must make sure offset + 4 lies within bytes, as LoadBinary does by
// checking the size before cutting out the header.
int32_t GetInt(std::string_view bytes, size_t offset) {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k)
        u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + k])) << (8 * k);
    return static_cast<int32_t>(u);
}

// Extensions are compared in lower case with the dot kept, so "RESULT.TXT" and "result.txt" both
// give ".txt" and pick the same format.
std::string LowerExtension(const fs::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// A block for the given number of records, its header zeroed.
TBlock NewBlock(int64_t records) {
    TBlock block(kHeaderSize + static_cast<size_t>(records) * kRecordSize);
    // Only the header is cleared; the record bytes are left for the loaders, which write every
    // slot and check their counts before swapping the block in.
    std::memset(block.data(), 0, kHeaderSize);
    return block;
}

// ---- GBK texts: split on characters, never inside a double-byte one ----

size_t CharLength(std::string_view s, size_t i) {
    // A byte 0x81..0xFE starts a double-byte GBK character unless it is the text's last byte,
    // which then counts alone so no walk runs past the end.
    const auto b = static_cast<unsigned char>(s[i]);
    return b >= 0x81 && b <= 0xFE && i + 1 < s.size() ? 2 : 1;
}

// Where an ASCII character occurs in a GBK text, searching from a character
// start: the second byte of a double-byte character is never taken for it.
size_t FindChar(std::string_view s, char c, size_t from = 0) {
    for (size_t i = from; i < s.size(); i += CharLength(s, i))
        if (s[i] == c) return i;
    return npos;
}

// Position of the first of two adjacent blanks, e.g. 2 in "ab  cd"; each blank found is a
// character start, and the blank after it is necessarily a single-byte character.
size_t FindDoubleBlank(std::string_view s) {
    for (size_t i = FindChar(s, ' '); i != npos; i = FindChar(s, ' ', i + 1))
        if (i + 1 < s.size() && s[i + 1] == ' ') return i;
    return npos;
}

// The n-th field of a GBK line split at "|" (0-based); nullopt when the line
// has too few separators for the field to be closed by one.
std::optional<std::string_view> ClosedField(std::string_view line, int n) {
    size_t start = 0;
    for (int k = 0; k < n; ++k) {
        const size_t bar = FindChar(line, '|', start);
        if (bar == npos) return std::nullopt;
        start = bar + 1;
    }
    // Example: "a|b|c|" with n 2 gives "c", while "a|b|c" gives nullopt because its last field is
    // not closed by a bar.
    const size_t end = FindChar(line, '|', start);
    if (end == npos) return std::nullopt;
    return line.substr(start, end - start);
}

// What is read as a bet must be text the program could have written: GBK
// without control characters (tabs aside).
bool IsBetText(std::string_view s) {
    for (unsigned char c : s)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    return IsValidGbk(s);
}

// ---- result texts ----

// A 13- or 14-character line: one code per position; anything else is empty.
TBinChipF SingleLineToBin(std::string_view line) {
    // Positions beyond the line, and those holding '2', '#' or any other character, stay zero;
    // characters past kMatches are ignored.
    TBinChipF r{};
    for (size_t i = 0; i < line.size() && i < kMatches; ++i) {
        const char c = line[i];
        if (c == '0' || c == '1' || c == '3') r[i] = CharBit[c - '0'];
    }
    return r;
}

// Characters that may appear in a single's code text; in a long single the first character outside
// this set is taken as its group separator.
bool IsSingleCode(char c) {
    return c == '0' || c == '1' || c == '2' || c == '3' || c == '#';
}

// The characters of a report entry that make up its bet text, in order: every
// "-" is dropped, and from a single longer than 14 characters also the
// separator between its groups, whatever character that is (the first one
// that is no code). The sink returns false when it needs no more.
template <class Sink> void ForEachBetChar(std::string_view entry, bool single, Sink&& sink) {
    // By default only "-" is dropped. Example: the single "31030,10130,3103" has 16 characters and
    // its first non-code is ",", so the text passed on is "31030101303103".
    std::string_view separator = "-";
    if (single && entry.size() > kMatches)
        for (size_t i = 0; i < entry.size(); i += CharLength(entry, i))
            if (!IsSingleCode(entry[i])) {
                separator = entry.substr(i, CharLength(entry, i));
                break;
            }
    for (size_t i = 0; i < entry.size();) {
        const std::string_view ch = entry.substr(i, CharLength(entry, i));
        i += ch.size();
        // A false from the sink stops the walk at once, which ReportSingleToBin uses to read no
        // more than kMatches characters.
        if (ch != "-" && ch != separator && !sink(ch)) return;
    }
}

// For a compound only "-" is removed, since its brackets and codes are all part of the bet text.
std::string ReportBetText(std::string_view entry, bool single) {
    std::string text;
    ForEachBetChar(entry, single, [&text](std::string_view ch) {
        text += ch;
        return true;
    });
    return text;
}

// A report single: only its first 14 code characters count, so a damaged
// entry of any length is never copied.
TBinChipF ReportSingleToBin(std::string_view entry) {
    // A fixed buffer of kMatches characters: whatever the entry's length, no more than that is
    // copied, and a double-byte character cut at the end is ignored by SingleLineToBin as a
    // non-code.
    char head[kMatches];
    size_t n = 0;
    ForEachBetChar(entry, true, [&](std::string_view ch) {
        for (char c : ch)
            if (n < kMatches) head[n++] = c;
        return n < kMatches;
    });
    return SingleLineToBin(std::string_view(head, n));
}

TBinChipF ReportCompoundToBin(std::string_view entry) {
    // An entry without "-" goes to BracketToBin as it stands, sparing the copy; otherwise the
    // dashes are stripped first.
    if (FindChar(entry, '-') == npos) return TAChipFunc::BracketToBin(entry);
    return TAChipFunc::BracketToBin(ReportBetText(entry, false));
}

// The first line of the result section of a report: "1:" or a range "1-n:".
bool IsFirstEntryLine(std::string_view line) {
    // " 1: ..." and " 1-5: ..." match, "12: ..." and "10-15: ..." do not, since only the number
    // before the colon, or before the range's dash, is compared with "1".
    const size_t colon = FindChar(line, ':');
    if (colon == npos) return false;
    const std::string_view head = TrimView(line.substr(0, colon));
    if (head == "1") return true;
    const size_t dash = FindChar(head, '-');
    return dash != npos && TrimView(head.substr(0, dash)) == "1";
}

// Entries of one report line: after every colon, runs of two or more blanks
// separate the entries.
template <class Visit> void ForEachReportEntry(std::string_view line, Visit&& visit) {
    // Each stretch between two colons is split at double blanks, so "1-2: A  B  3-4: C" gives the
    // entries "A", "B", "3-4" and "C"; the next range's number lands among the entries, which is
    // why VisitReport ignores entries of 13 characters or less.
    size_t colon = FindChar(line, ':');
    while (colon != npos) {
        const size_t next = FindChar(line, ':', colon + 1);
        std::string_view rest = line.substr(colon + 1, next == npos ? npos : next - colon - 1);
        for (;;) {
            rest = TrimView(rest);
            if (rest.empty()) break;
            const size_t cut = FindDoubleBlank(rest);
            // The blanks at cut stay in rest and are removed by the TrimView at the top of the
            // next round.
            visit(TrimView(rest.substr(0, cut)));
            if (cut == npos) break;
            rest = rest.substr(cut);
        }
        colon = next;
    }
}

// Where a bet text came from decides how it is converted: plain text lines or report entries,
// singles or compounds.
enum class TBetKind { Single, Compound, ReportSingle, ReportCompound };
bool IsCompound(TBetKind kind) {
    return kind == TBetKind::Compound || kind == TBetKind::ReportCompound;
}
// Receives each bet text of a result file in file order; false refuses the file.
using TBetVisitor = std::function<bool(TBetKind, std::string_view)>;

// Format R from the current line of the reader on. Entries of 13 characters
// or less are no bets; a line that gives a bet is judged whole.
bool VisitReport(TLineReader& in, std::string_view line, const TBetVisitor& visit) {
    // Lines before the first "1:" or "1-n:" line are header text and never read as bets; once
    // started, every later line is examined.
    bool started = false;
    do {
        if (!started && !(started = IsFirstEntryLine(line))) continue;
        bool used = false;
        // A first pass only asks whether the line holds any bet, so blank lines and the end marker
        // are skipped without being judged.
        ForEachReportEntry(line, [&used](std::string_view e) { used |= e.size() > 13; });
        if (!used) continue;
        // The whole line, numbers and blanks included, must be bet text before any of its entries
        // reaches the visitor.
        if (!IsBetText(TrimView(line))) return false;
        bool ok = true;
        ForEachReportEntry(line, [&](std::string_view e) {
            if (ok && e.size() > 13)
                ok = visit(FindChar(e, '(') != npos ? TBetKind::ReportCompound
                                                    : TBetKind::ReportSingle,
                           e);
        });
        if (!ok) return false;
    } while (in.Next(line));
    // Reaching the end counts as success only when the reader stopped at the end of the file
    // rather than on a read error.
    return !in.Failed();
}

// Format T, or R when the first line names the brand. Reading ends at the
// first line shorter than 13 characters; only the lines read as bets are
// judged.
bool VisitTextBets(const fs::path& file, const TBetVisitor& visit) {
    TLineReader in(file, kMaxTextFile);
    if (!in.IsOpen()) return false;
    std::string_view line;
    // An empty file gives no bets and is accepted unless the first read failed.
    if (!in.Next(line)) return !in.Failed();
    // A report written by SaveReport starts with a line holding the brand name, which sends the
    // whole file to VisitReport from that line on.
    if (line.find("Velquor") != npos) return VisitReport(in, line, visit);
    do {
        const std::string_view text = TrimView(line);
        if (text.empty()) continue;
        // The first nonblank line shorter than 13 characters ends the bets; nothing after it is
        // read.
        if (text.size() < 13) break;
        if (!IsBetText(text) ||
            !visit(text.size() > kMatches ? TBetKind::Compound : TBetKind::Single, text))
            return false;
    } while (in.Next(line));
    return !in.Failed();
}

// The tip of a super media line (its third field) when it is read as a bet.
// False when the line is refused.
bool SuperMediaTip(std::string_view line, size_t shortest, std::optional<std::string_view>& tip) {
    // The tip is the field between the second and third "|"; one shorter than shortest is no bet,
    // and its line is accepted without being checked.
    tip = ClosedField(line, 2);
    if (tip && tip->size() < shortest) tip.reset();
    if (!tip) return true;
    // end is the tip's end measured from the line start, so the check covers the fields before the
    // tip and the tip itself but not what follows it.
    const size_t end = static_cast<size_t>(tip->data() - line.data()) + tip->size();
    return tip->size() <= kMaxTipText && IsBetText(line.substr(0, end));
}

// Right-aligns s with blanks: PadLeft("7", 3) is "  7"; a longer s comes back unchanged.
std::string PadLeft(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string NowText() {
    // Local time as "YYYY-MM-DD HH:MM:SS", used when the report options give no time.
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Records of bit sets 0..15 as 56-bit keys that sort in record order, the
// low byte free for a saved position byte.
uint64_t PackKey(const TBinChipF& r) {
    // The first position lands in the highest nibble, so comparing keys as integers compares
    // records position by position from the first; the shift leaves the low byte free.
    uint64_t key = 0;
    for (uint8_t b : r) key = (key << 4) | (b & 15u);
    return key << 8;
}

// Inverse of PackKey: the low byte is dropped and the nibbles are read back from the last position
// up.
TBinChipF UnpackKey(uint64_t key) {
    TBinChipF r;
    key >>= 8;
    for (int i = kMatches - 1; i >= 0; --i) {
        r[i] = key & 15u;
        key >>= 4;
    }
    return r;
}

} // namespace

namespace {
// Alignment and rounding unit for large blocks.
constexpr size_t kHugePage = size_t{2} << 20;
// Blocks of at least this size take the huge-page path; smaller ones come from operator new.
constexpr size_t kHugeFrom = size_t{8} << 20;
} // namespace

// Large sizes are rounded up to whole huge pages for aligned_alloc: 9 MiB becomes 10 MiB, and
// exactly 8 MiB already takes this path.
void* AllocateBlockMemory(size_t bytes) {
    if (bytes < kHugeFrom) return ::operator new(bytes);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) throw std::bad_alloc();
    madvise(p, rounded, MADV_HUGEPAGE); // a hint; fine when refused
    return p;
}

// bytes must be the size given to AllocateBlockMemory, since it alone decides whether the memory
// goes back to operator delete or to free.
void FreeBlockMemory(void* p, size_t bytes) noexcept {
    if (bytes < kHugeFrom)
        ::operator delete(p);
    else
        std::free(p);
}

// Starts as an empty store whose block already holds a header with the record size filled in.
TChipStream::TChipStream() {
    InitHeader();
}

// Loads only an existing regular file; a missing, unreadable or malformed one leaves the empty
// store, since LoadBinary changes nothing when it refuses.
TChipStream::TChipStream(fs::path fileName) : fileName_(std::move(fileName)) {
    InitHeader();
    std::error_code ec;
    if (!fileName_.empty() && fs::is_regular_file(fileName_, ec))
        if (auto bytes = ReadBlockFile(fileName_)) LoadBinary(std::move(*bytes));
}

// Takes over a caller's block and counts every record as one single, so the total equals the
// record count, no compounds are recorded and the position returns to the start.
void TChipStream::AdoptSingles(TBlock&& block) {
    if (block.size() < kHeaderSize) block.resize(kHeaderSize, 0);
    // The handed block's header space is raw memory; the store keeps its own
    // reserved bytes.
    std::memcpy(block.data() + kReservedAt, block_.data() + kReservedAt, kReservedSize);
    block_ = std::move(block);
    Recount();
    totalBets_ = recordCount_;
    compoundCount_ = 0;
    position_ = 0;
    WriteHeader();
}

// Exchanges only the records and their counters; fileName_ and lastError_ stay with each object.
void TChipStream::Swap(TChipStream& other) noexcept {
    block_.swap(other.block_);
    std::swap(totalBets_, other.totalBets_);
    std::swap(recordCount_, other.recordCount_);
    std::swap(recordSize_, other.recordSize_);
    std::swap(compoundCount_, other.compoundCount_);
    std::swap(position_, other.position_);
}

// Resets the block to a header alone and writes the four counters into it, with the record size
// set to kRecordSize.
void TChipStream::InitHeader() {
    totalBets_ = recordCount_ = compoundCount_ = 0;
    recordSize_ = kRecordSize;
    block_.assign(kHeaderSize, 0);
    position_ = 0;
    WriteHeader();
}

// Header fields, each little-endian: total bets at 0, record count at 4, record size at 8,
// compound count at 12; other header bytes, such as the reserved area, are left as they are.
void TChipStream::WriteHeader() {
    if (block_.size() < kHeaderSize) block_.resize(kHeaderSize, 0);
    PutInt(block_, 0, totalBets_);
    PutInt(block_, 4, recordCount_);
    PutInt(block_, 8, recordSize_);
    PutInt(block_, 12, compoundCount_);
}

void TChipStream::Recount() {
    // The count follows from the block size by integer division, so a trailing partial record is
    // not counted.
    recordCount_ = static_cast<int32_t>((block_.size() - kHeaderSize) / kRecordSize);
}

// For callers that filled the block themselves: the record count comes from the size, the totals
// are taken as given.
void TChipStream::SetTotals(int32_t totalBets, int32_t compoundCount) {
    Recount();
    totalBets_ = totalBets;
    compoundCount_ = compoundCount;
    WriteHeader();
}

// resize keeps the existing header bytes, reserved area included, which WriteHeader then
// refreshes.
void TChipStream::ClearAll() {
    block_.resize(kHeaderSize, 0);
    totalBets_ = recordCount_ = compoundCount_ = 0;
    position_ = 0;
    WriteHeader();
}

// Rounds up: with kPageSize P, 2P + 1 records make 3 pages and an empty store makes 0.
int32_t TChipStream::PageCount() const {
    return (recordCount_ + kPageSize - 1) / kPageSize;
}

// Judged by total bets, not records; the warning appears only when a prompt is given.
bool TChipStream::HasBets(TPrompt* warn) const {
    if (totalBets_ > 0) return true;
    if (warn) warn->Warning(kMsgResultEmpty);
    return false;
}

TBinChipF TChipStream::Record(int32_t index) const {
    // An index outside the records throws TRangeError instead of reading past the block.
    if (index < 0 || index >= recordCount_) throw TRangeError();
    TBinChipF r;
    std::memcpy(r.data(), block_.data() + kHeaderSize + static_cast<size_t>(index) * kRecordSize,
                kRecordSize);
    return r;
}

void TChipStream::SeekRecord(int32_t index) {
    // index may equal recordCount_, the slot just past the last record, where ExpandBin then
    // appends.
    if (index < 0 || index > recordCount_) throw TRangeError();
    position_ = index;
}

int32_t TChipStream::DeleteRange(int32_t first, int32_t last) {
    // The range is clamped to existing records, so (-5, 100) on 10 records deletes all ten, and an
    // empty range deletes nothing and returns 0.
    first = std::max(first, 0);
    last = std::min(last, recordCount_ - 1);
    if (last < first) return 0;
    int64_t removed = 0;
    for (int32_t i = first; i <= last; ++i) {
        const int64_t n = TAChipFunc::BinCount(Record(i));
        removed += n;
        // A removed record of more than one bet was counted as a compound, so the compound count
        // drops by one, never below zero.
        if (n > 1 && compoundCount_ > 0) --compoundCount_;
    }
    const auto begin = block_.begin() + kHeaderSize + static_cast<ptrdiff_t>(first) * kRecordSize;
    block_.erase(begin, begin + static_cast<ptrdiff_t>(last - first + 1) * kRecordSize);
    totalBets_ = Saturate(totalBets_ - removed);
    Recount();
    // The position is pulled back when it now lies past the end.
    position_ = std::min(position_, recordCount_);
    WriteHeader();
    return Saturate(removed);
}

int64_t TChipStream::AddText(std::string_view text) {
    return AddBin(TAChipFunc::TextToBin(text));
}

// Appends at the end regardless of position_ and returns the record's bet count; a record of more
// than one bet also counts as a compound.
int64_t TChipStream::AddBin(const TBinChipF& record) {
    TBinChipF r = record;
    for (auto& b : r) b &= 15; // a position holds codes 0..3 only
    block_.insert(block_.end(), r.begin(), r.end());
    const int64_t n = TAChipFunc::BinCount(r);
    totalBets_ = Saturate(totalBets_ + n);
    ++recordCount_;
    if (n > 1) ++compoundCount_;
    WriteHeader();
    return n;
}

// Appends to list without clearing it and returns the list's full size, earlier entries included;
// numbered entries read "1=...", counting from 1.
int32_t TChipStream::GetTextList(std::vector<std::string>& list, bool numbered) const {
    list.reserve(list.size() + recordCount_);
    for (int32_t i = 0; i < recordCount_; ++i) {
        std::string text = TAChipFunc::BinToGroupText(Record(i));
        list.push_back(numbered ? std::to_string(i + 1) + "=" + text : std::move(text));
    }
    return static_cast<int32_t>(list.size());
}

// A text longer than limit characters goes to compounds, any other to singles, each list in store
// order.
void TChipStream::SplitLists(std::vector<std::string>& singles, std::vector<std::string>& compounds,
                             size_t limit) const {
    std::vector<std::string> all;
    GetTextList(all, false);
    for (auto& text : all) (text.size() > limit ? compounds : singles).push_back(std::move(text));
}

// The texts joined by separator, none after the last; SetFromText splits this form again.
std::string TChipStream::GetText(std::string_view separator) const {
    std::vector<std::string> all;
    GetTextList(all, false);
    std::string text;
    for (size_t i = 0; i < all.size(); ++i) {
        if (i) text += separator;
        text += all[i];
    }
    return text;
}

// Every line becomes one record whatever its content; total is passed on to SetAll.
int32_t TChipStream::SetFromList(const std::vector<std::string>& list, int32_t total) {
    TArrBinChipF records;
    records.reserve(list.size());
    for (const auto& line : list) records.push_back(TAChipFunc::TextToBin(line));
    return SetAll(records, total);
}

// Any separator other than CRLF is first turned into CRLF, so with ";" the text "a;b" becomes
// "a\r\nb" before SplitLines; an empty separator leaves the text to its own line breaks.
int32_t TChipStream::SetFromText(std::string_view text, int32_t total, std::string_view separator) {
    std::string normal(text);
    if (separator != "\r\n" && !separator.empty()) {
        std::string replaced;
        for (size_t p = 0;;) {
            const size_t q = normal.find(separator, p);
            replaced.append(normal, p, q == std::string::npos ? std::string::npos : q - p);
            if (q == std::string::npos) break;
            replaced += "\r\n";
            p = q + separator.size();
        }
        normal.swap(replaced);
    }
    return SetFromList(SplitLines(normal), total);
}

TArrBinChipF TChipStream::GetAll() const {
    TArrBinChipF records(recordCount_);
    if (recordCount_ > 0)
        std::memcpy(records.data(), block_.data() + kHeaderSize,
                    static_cast<size_t>(recordCount_) * kRecordSize);
    return records;
}

// Replaces the records but writes no header and keeps the old totals; SetAll sets them afterwards.
void TChipStream::SetRecords(const TArrBinChipF& records) {
    block_.resize(kHeaderSize + records.size() * kRecordSize);
    if (!records.empty())
        std::memcpy(block_.data() + kHeaderSize, records.data(), records.size() * kRecordSize);
    uint8_t* at = block_.data() + kHeaderSize;
    uint8_t* const end = block_.data() + block_.size();
    for (; at != end; ++at) *at &= 15; // a position holds codes 0..3 only
    Recount();
    position_ = 0;
}

// With total >= 0 the total is taken and the compound count set to total minus the record count,
// e.g. total 20 over 12 records gives 8; a negative total keeps the old total and counts every
// record as a compound.
int32_t TChipStream::SetAll(const TArrBinChipF& records, int32_t total) {
    SetRecords(records);
    if (total >= 0) {
        totalBets_ = total;
        compoundCount_ = Saturate(static_cast<int64_t>(total) - recordCount_);
    } else {
        compoundCount_ = recordCount_;
    }
    WriteHeader();
    return recordCount_;
}

void TChipStream::ReplaceText(int32_t index, std::string_view text) {
    ReplaceBin(index, TAChipFunc::TextToBin(text));
}

// Overwrites one record in place; the totals and header are not recomputed, so a change of its bet
// count is left to the caller.
void TChipStream::ReplaceBin(int32_t index, const TBinChipF& record) {
    if (index < 0 || index >= recordCount_) throw TRangeError();
    uint8_t* at = block_.data() + kHeaderSize + static_cast<size_t>(index) * kRecordSize;
    for (int i = 0; i < kMatches; ++i) at[i] = record[i] & 15;
}

// ORs all records position by position, so each position lists every code used there by any bet;
// an empty store gives all positions empty.
std::string TChipStream::UnionAll() const {
    TBinChipF all{};
    for (int32_t i = 0; i < recordCount_; ++i) all = TAChipFunc::BinOr(all, Record(i));
    return TAChipFunc::BinToCommaText(all);
}

// Pages count from 1; a page below 1 or past the end gives an empty list. Entries read " n=text"
// with n counted over the whole store.
void TChipStream::GetPage(std::vector<std::string>& list, int32_t page) const {
    list.clear();
    if (page < 1) return;
    const int64_t first = static_cast<int64_t>(page - 1) * kPageSize;
    const int64_t end = std::min<int64_t>(first + kPageSize, recordCount_);
    for (int64_t i = first; i < end; ++i)
        list.push_back(" " + std::to_string(i + 1) + "=" +
                       TAChipFunc::BinToGroupText(Record(static_cast<int32_t>(i))));
    while (!list.empty() && list.back().size() <= 3) list.pop_back();
}

// Writes the record's singles at position_, overwriting records there and growing the block only
// when they run past its end; the position then moves past them, so repeated calls fill in order.
// Totals and header are left to the caller.
void TChipStream::ExpandBin(const TBinChipF& record, int depth) {
    TArrBinChipF singles;
    TAChipFunc::ExpandBinTo(record, singles, depth);
    const size_t at = kHeaderSize + static_cast<size_t>(position_) * kRecordSize;
    const size_t need = at + singles.size() * kRecordSize;
    if (block_.size() < need) block_.resize(need);
    if (!singles.empty())
        std::memcpy(block_.data() + at, singles.data(), singles.size() * kRecordSize);
    Recount();
    position_ += static_cast<int32_t>(singles.size());
}

// Clears the last error and refuses the media extension before any file is created; the file is
// committed only when every step succeeded.
bool TChipStream::SaveToResultFile(const fs::path& file) {
    lastError_.clear();
    if (LowerExtension(file) == ".zsm") { // media files come from the media windows
        Refuse(kMsgNoSuperMedia);
        return false;
    }
    TAtomicFile out(file);
    return out.Open() && WriteResultFile(out, file) && out.Commit();
}

bool TChipStream::WriteResultFile(TAtomicFile& out, const fs::path& file) {
    // The header is refreshed first so a binary save carries the current counts; the media check
    // is repeated so this method refuses it also when called on its own.
    WriteHeader();
    const std::string ext = LowerExtension(file);
    if (ext == ".zsm") {
        Refuse(kMsgNoSuperMedia);
        return false;
    }
    // Any extension other than .txt and .zc, or none, saves the raw block, header included, in the
    // form LoadBinary reads back.
    if (ext != ".txt" && ext != ".zc")
        return out.Write(
            std::string_view(reinterpret_cast<const char*>(block_.data()), block_.size()));
    // Format T, written record by record: bet texts are ASCII, so already GBK.
    std::string line;
    for (int32_t i = 0; i < recordCount_ && out.Ok(); ++i) {
        line.clear();
        const uint8_t* r = block_.data() + kHeaderSize + static_cast<size_t>(i) * kRecordSize;
        for (int k = 0; k < kMatches; ++k) line += TAChipFunc::BinToGroup(r[k]);
        line += "\r\n";
        out.Write(line);
        // The size is checked after each line, so writing stops just past kMaxTextFile and the
        // save is refused.
        if (out.BytesWritten() > kMaxTextFile) {
            Refuse(kMsgTextTooLarge);
            return false;
        }
    }
    return out.Ok();
}

bool TChipStream::LoadBinary(TBlock&& bytes) {
    // An empty file is a valid empty store.
    if (bytes.empty()) {
        ClearAll();
        return true;
    }
    // The size must be a header plus whole records: kHeaderSize + 3 * kRecordSize bytes hold 3
    // records, one byte more is refused.
    if (bytes.size() < kHeaderSize || (bytes.size() - kHeaderSize) % kRecordSize != 0) return false;
    const std::string_view header(reinterpret_cast<const char*>(bytes.data()), kHeaderSize);
    const int64_t records = static_cast<int64_t>(bytes.size() - kHeaderSize) / kRecordSize;
    const int32_t total = GetInt(header, 0), count = GetInt(header, 4), size = GetInt(header, 8),
                  compounds = GetInt(header, 12);
    // The header must agree with the size: its count must equal the records present, its record
    // size must be kRecordSize, and neither total may be negative.
    if (records > kMaxRecords || count != records || size != kRecordSize || total < 0 ||
        compounds < 0)
        return false;
    // Every position a set of the codes 0, 1, 3 (bits 1, 2, 8): bit 4 is no
    // code of the lottery and would expand into bets with a 2.
    uint8_t any = 0;
    // One OR over all record bytes tells whether any stray bit exists; the slower search for its
    // place runs only then, to name the 1-based bet number in the message.
    for (size_t i = kHeaderSize; i < bytes.size(); ++i) any |= bytes[i];
    if (any & ~kBitAll) {
        size_t at = kHeaderSize;
        while (!(bytes[at] & ~kBitAll)) ++at;
        Refuse("对不起，投注结果文件第 " + std::to_string((at - kHeaderSize) / kRecordSize + 1) +
               " 注含有 0、1、3 以外的号码！");
        return false;
    }
    // Only now is the store changed, so a refused file leaves it as it was.
    block_ = std::move(bytes);
    totalBets_ = total;
    recordCount_ = count;
    recordSize_ = size;
    compoundCount_ = compounds;
    position_ = 0;
    return true;
}

// The whole file straight into a block; nullopt when it cannot be read or
// is larger than any store.
std::optional<TBlock> TChipStream::ReadBlockFile(const fs::path& file) {
    // The size is taken by seeking to the end; a file larger than a full store of kMaxRecords
    // records is not read at all, and a short read discards the block.
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return std::nullopt;
    std::optional<TBlock> block;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        if (size >= 0 && size <= kHeaderSize + kMaxRecords * kRecordSize &&
            std::fseek(f, 0, SEEK_SET) == 0) {
            block.emplace(static_cast<size_t>(size));
            if (std::fread(block->data(), 1, block->size(), f) != block->size()) block.reset();
        }
    }
    std::fclose(f);
    return block;
}

// Format T and R in two passes over the file: the first counts the singles and
// compounds, the second converts them straight into a block of exactly that
// size, singles first, in file order.
bool TChipStream::LoadText(const fs::path& file, int64_t& bets) {
    int64_t singles = 0, compounds = 0;
    const bool counted = VisitTextBets(file, [&](TBetKind kind, std::string_view) {
        ++(IsCompound(kind) ? compounds : singles);
        // The counting pass stops past kMaxRecords bets, refusing the file before any block is
        // allocated.
        return singles + compounds <= kMaxRecords;
    });
    if (!counted) return false;
    TBlock block = NewBlock(singles + compounds);
    uint8_t* const first = block.data() + kHeaderSize;
    // total starts at one bet per single; each compound adds its own count as it is converted.
    int64_t single = 0, compound = 0, total = singles;
    const bool converted = VisitTextBets(file, [&](TBetKind kind, std::string_view text) {
        TBinChipF r;
        int64_t at;
        if (IsCompound(kind)) {
            if (compound == compounds) return false; // the file changed under us
            r = kind == TBetKind::Compound ? TAChipFunc::BracketToBin(text)
                                           : ReportCompoundToBin(text);
            total += TAChipFunc::BinCount(r);
            // Compounds fill the slots after all singles, so the block holds the singles first and
            // then the compounds, each group in file order.
            at = singles + compound++;
        } else {
            if (single == singles) return false;
            r = kind == TBetKind::Single ? SingleLineToBin(text) : ReportSingleToBin(text);
            at = single++;
        }
        uint8_t* to = first + at * kRecordSize;
        for (int k = 0; k < kMatches; ++k) to[k] = r[k] & 15;
        return true;
    });
    // A second pass that found fewer bets of a kind than the first means the file changed between
    // them, and the load is refused.
    if (!converted || single != singles || compound != compounds) return false;
    block_.swap(block);
    Recount();
    totalBets_ = Saturate(total);
    compoundCount_ = static_cast<int32_t>(compounds);
    WriteHeader();
    bets = totalBets_;
    return true;
}

// Format M: the tips in reverse file order, counted first, then converted
// into a block of exactly that size from its end.
bool TChipStream::LoadMediaFile(const fs::path& file, int64_t& bets) {
    TLineReader in(file, kMaxTextFile);
    if (!in.IsOpen()) return false;
    // Each walk rewinds the reader, so the same lambda serves both passes; tips shorter than 13
    // characters are skipped and a refused line ends the walk.
    auto eachTip = [&in](const std::function<bool(std::string_view)>& visit) {
        if (!in.Rewind()) return false;
        std::string_view line;
        while (in.Next(line)) {
            std::optional<std::string_view> tip;
            if (!SuperMediaTip(line, 13, tip)) return false;
            if (tip && !visit(*tip)) return false;
        }
        return !in.Failed();
    };
    int64_t count = 0;
    if (!eachTip([&count](std::string_view) { return ++count <= kMaxRecords; })) return false;
    TBlock block = NewBlock(count);
    int64_t left = count, total = 0, compounds = 0;
    const bool converted = eachTip([&](std::string_view tip) {
        if (left == 0) return false; // the file changed under us
        const TBinChipF r = TAChipFunc::TextToBin(tip);
        // --left fills from the last slot: tips a, b, c in file order are stored as c, b, a.
        uint8_t* to = block.data() + kHeaderSize + --left * kRecordSize;
        for (int k = 0; k < kMatches; ++k) to[k] = r[k] & 15;
        const int64_t n = TAChipFunc::TextCount(tip);
        // The running total is capped at INT32_MAX on each step, so it cannot overflow however
        // many large compounds the file holds.
        total = std::min<int64_t>(total + n, INT32_MAX);
        if (n > 1) ++compounds;
        return true;
    });
    if (!converted || left != 0) return false;
    block_.swap(block);
    Recount();
    totalBets_ = Saturate(total);
    compoundCount_ = Saturate(compounds);
    WriteHeader();
    bets = totalBets_;
    return true;
}

// Returns 0 for a missing file, -1 with an error for a refused one, otherwise the number of bets
// loaded.
int64_t TChipStream::LoadFromResultFile(const fs::path& file) {
    lastError_.clear();
    std::error_code ec;
    if (!fs::exists(file, ec)) return 0;
    const std::string ext = LowerExtension(file);
    TChipStream scratch; // the store changes only when the whole file is good
    int64_t bets = 0;
    bool ok;
    // The extension picks the format: .txt and .zc as text, .zsm as a media file, any other as the
    // raw block.
    if (ext == ".txt" || ext == ".zc")
        ok = scratch.LoadText(file, bets);
    else if (ext == ".zsm")
        ok = scratch.LoadMediaFile(file, bets);
    else {
        auto bytes = ReadBlockFile(file);
        ok = bytes && scratch.LoadBinary(std::move(*bytes));
    }
    if (!ok) {
        // A loader's own message wins over the general format message.
        Refuse(scratch.lastError_.empty() ? std::string(kMsgResultFileFormat) : scratch.lastError_);
        return -1;
    }
    // The loaded block is swapped in and the scratch store takes the old one, which is released
    // with scratch.
    block_.swap(scratch.block_);
    totalBets_ = scratch.totalBets_;
    recordCount_ = scratch.recordCount_;
    recordSize_ = scratch.recordSize_;
    compoundCount_ = scratch.compoundCount_;
    position_ = 0;
    return bets;
}

// Reads name and tip pairs, converted from GBK to UTF-8, and appends them to tips in reverse file
// order; tips changes only when the whole file reads cleanly, and error is set only when given.
bool TChipStream::LoadMedia(const fs::path& file, TArrMediaChip& tips, std::string* error) {
    auto refuse = [error] {
        if (error) *error = kMsgResultFileFormat;
        return false;
    };
    TLineReader in(file, kMaxTextFile);
    if (!in.IsOpen()) return refuse();
    const bool superMedia = LowerExtension(file) == ".zsm";
    TArrMediaChip found;
    std::string_view line;
    while (in.Next(line)) {
        std::string_view name, tip;
        if (superMedia) {
            std::optional<std::string_view> field;
            if (!SuperMediaTip(line, 14, field)) return refuse(); // also skips the tolerance lines
            if (!field) continue;
            // The second field is always closed here, since the third was found closed after it.
            name = *ClosedField(line, 1);
            tip = *field;
        } else {
            // Other media files hold "name|tip" with the tip running to the end of the line.
            const size_t bar = FindChar(line, '|');
            if (bar == npos) continue;
            name = line.substr(0, bar);
            tip = line.substr(bar + 1);
            size_t cut = 0; // at most 500 bytes, never half a character
            while (cut < tip.size() && cut + CharLength(tip, cut) <= 500)
                cut += CharLength(tip, cut);
            tip = tip.substr(0, cut);
            // The cut tip must be longer than 13 bytes to count as a bet.
            if (tip.size() <= 13) continue;
            // Only what is kept, the name and the cut tip, is checked as bet text.
            if (!IsBetText(line.substr(0, bar + 1 + tip.size()))) return refuse();
        }
        auto nameText = GbkToUtf8(name);
        auto tipText = GbkToUtf8(tip);
        if (!nameText || !tipText) return refuse();
        found.push_back({std::move(*nameText), std::move(*tipText)});
    }
    if (in.Failed()) return refuse();
    tips.insert(tips.end(), std::make_move_iterator(found.rbegin()),
                std::make_move_iterator(found.rend()));
    return true;
}

// Appends single and compound texts without their dashes and stops past kMaxRecords entries; on
// failure both lists are cut back to their sizes before the call, so earlier entries survive and
// none of this file's remain.
int32_t TChipStream::ReadReport(const fs::path& file, std::vector<std::string>& compounds,
                                std::vector<std::string>& singles, std::string* error) {
    const size_t compoundsBefore = compounds.size(), singlesBefore = singles.size();
    int64_t count = 0;
    TLineReader in(file, kMaxTextFile);
    std::string_view line;
    bool ok = in.IsOpen();
    // A file with no lines reads as an empty report of 0 entries unless the read failed.
    if (ok && in.Next(line))
        ok = VisitReport(in, line, [&](TBetKind kind, std::string_view entry) {
            const bool single = kind == TBetKind::ReportSingle;
            (single ? singles : compounds).push_back(ReportBetText(entry, single));
            return ++count <= kMaxRecords;
        });
    else
        ok = ok && !in.Failed();
    if (!ok) {
        compounds.resize(compoundsBefore);
        singles.resize(singlesBefore);
        if (error) *error = kMsgResultFileFormat;
        return -1;
    }
    return static_cast<int32_t>(count);
}

namespace {

// A separator the report reader can take out again: not a code, nor a
// character that marks an entry or a compound, nor a control character.
bool SeparatorReadsBack(std::string_view separator) {
    if (separator.size() != 1) return true; // none, or a character beyond ASCII
    const auto c = static_cast<unsigned char>(separator[0]);
    // A code would be taken for part of the bet, ':' for the end of an entry number and '(' for
    // the mark of a compound.
    return c >= 0x20 && c != 0x7F && !IsSingleCode(separator[0]) && c != ':' && c != '(';
}

// Length of the record's text as BinToGroup writes it, without building the string; SaveReport
// compares it with kMatches to tell compounds from singles.
size_t RecordTextLength(const uint8_t* record) {
    size_t n = 0;
    for (int k = 0; k < kMatches; ++k) n += TAChipFunc::BinToGroup(record[k]).size();
    return n;
}

} // namespace

// Written as a stream, record by record; the records are walked once to
// size the layout, once for the compounds and once for the singles.
bool TChipStream::SaveReport(const fs::path& file, const TReportOptions& o) {
    lastError_.clear();
    WriteHeader();
    // Only the first character of the option is used; it must pass SeparatorReadsBack and convert
    // to GBK, or the report is refused before any file is opened.
    const std::string separator(FirstUtf8Char(o.Separator));
    const auto separatorGbk = Utf8ToGbk(separator);
    if (!SeparatorReadsBack(separator) || !separatorGbk) {
        Refuse("对不起，报告的分隔符不能用“" + QuoteInput(separator) + "”！");
        return false;
    }
    auto record = [this](int32_t i) {
        return block_.data() + kHeaderSize + static_cast<size_t>(i) * kRecordSize;
    };
    // longest starts at kMatches so the compound column is at least that wide; firstSingle is the
    // text length of the first single, which sets the group count for all singles.
    size_t compounds = 0, singles = 0, longest = kMatches, firstSingle = 0;
    for (int32_t i = 0; i < recordCount_; ++i) {
        const size_t length = RecordTextLength(record(i));
        if (length > kMatches) {
            ++compounds;
            longest = std::max(longest, length);
        } else if (singles++ == 0) {
            firstSingle = length;
        }
    }
    // The ratio compares the current total with the bets of the compound option: 250 against 1000
    // before prints "25.00%", and nothing before prints "0.00%".
    const int64_t before = TAChipFunc::TextCount(o.Compound);
    char ratio[64];
    std::snprintf(ratio, sizeof ratio, "%2.2f%%",
                  before > 0 ? totalBets_ * 100.0 / static_cast<double>(before) : 0.0);
    std::vector<std::string> head{
        "足彩Velquor",
        "",
        "Morvath",
        o.ContactLine1,
        o.ContactLine2,
        "",
        "[投注结果信息]",
        "彩票名称：" + std::string(LotteryInfo.LotteryName) + "  第" + o.Issue + "期",
        "投注复式：" + o.Compound,
        "处 理 前：" + std::to_string(before) + " 注",
        "处理后注数: " + std::to_string(totalBets_) + " 注",
        "处理后资金: " + std::to_string(static_cast<int64_t>(totalBets_) * 2) + " 元",
        "投注时间: " + (o.DateTime.empty() ? NowText() : o.DateTime),
        std::string("投注优化比: ") + ratio,
    };
    const auto infoLines = SplitLines(o.Info);
    // Without info lines one blank line takes their place.
    if (infoLines.empty()) head.emplace_back();
    head.insert(head.end(), infoLines.begin(), infoLines.end());
    head.emplace_back("[投注处理结果]");
    const auto headGbk = Utf8ToGbk(JoinLinesCrLf(head));
    // A head that does not convert to GBK ends the save before any file is opened.
    if (!headGbk) return false;

    TAtomicFile out(file);
    if (!out.Open()) return false;
    out.Write(*headGbk);
    // w is the digit count of all entries, so with 1234 entries every number is padded to 4
    // places.
    const size_t w = std::to_string(compounds + singles).size();
    std::string line;
    // Entries of one kind in store order, perLine to a line, numbered from
    // numberBase + 1; a last line that runs out ends its range at lastNumber.
    auto writeBlock = [&](bool compoundBlock, size_t count, int perLine, size_t numberBase,
                          size_t lastNumber, auto&& entry) {
        // perLine is held to 1..9 entries a line.
        const size_t per = static_cast<size_t>(std::clamp(perLine, 1, 9));
        size_t k = 0, lineNo = 0;
        for (int32_t i = 0; i < recordCount_ && out.Ok(); ++i) {
            const uint8_t* r = record(i);
            if ((RecordTextLength(r) > kMatches) != compoundBlock) continue;
            // A line starts with its number, or with a range when it holds two or more entries:
            // with 7 compounds at 3 a line and w of 1 the lines begin "1-3: ", "4-6: " and "7-7:
            // ".
            if (k % per == 0) {
                const size_t first = numberBase + k + 1;
                line = PadLeft(std::to_string(first), w);
                if (per >= 2)
                    line += "-" + (k + per > count ? std::to_string(lastNumber)
                                                   : PadLeft(std::to_string(first + per - 1), w));
                line += ": ";
            }
            entry(r);
            // A line ends when full or at the block's last entry; with BlankEvery > 0 a blank line
            // follows every BlankEvery-th text line.
            if (++k % per == 0 || k == count) {
                line += "\r\n";
                out.Write(line);
                if (o.BlankEvery > 0 && ++lineNo % static_cast<size_t>(o.BlankEvery) == 0)
                    out.Write("\r\n");
                // Checked after each line; passing kMaxTextFile stops the block, and the caller
                // refuses the save.
                if (out.BytesWritten() > kMaxTextFile) return false;
            }
        }
        return true;
    };
    auto appendText = [&line](const uint8_t* r) {
        for (int k = 0; k < kMatches; ++k) line += TAChipFunc::BinToGroup(r[k]);
    };
    bool fits =
        writeBlock(true, compounds, o.CompoundsPerLine, 0, compounds, [&](const uint8_t* r) {
            const size_t start = line.size();
            appendText(r);
            // Each compound is padded to the longest compound plus two blanks, which aligns the
            // columns and leaves the double blank the reader splits entries on.
            line.resize(start + longest + 2, ' ');
        });
    out.Write("\r\n");
    const size_t g = static_cast<size_t>(std::max(o.GroupLength, 1));
    // Singles are cut into groups of GroupLength characters, the count taken from the first
    // single: with 5 and "31030101303103" there are 2 groups, "31030" and the remaining
    // "101303103", joined by the separator.
    const size_t groups = singles == 0 ? 1 : std::max<size_t>(firstSingle / g, 1);
    std::string text;
    fits =
        fits && writeBlock(false, singles, o.SinglesPerLine, compounds, compounds + singles,
                           [&](const uint8_t* r) {
                               text.clear();
                               for (int k = 0; k < kMatches; ++k)
                                   text += TAChipFunc::BinToGroup(r[k]);
                               for (size_t k = 0; k < groups; ++k) {
                                   if (k) line += *separatorGbk;
                                   const size_t from = k * g;
                                   if (from >= text.size()) break;
                                   line.append(text, from, k + 1 == groups ? std::string::npos : g);
                               }
                               // Two blanks end each single, so the reader sees separate entries.
                               line += "  ";
                           });
    if (!fits) {
        Refuse(kMsgTextTooLarge);
        return false;
    }
    // A blank line and the end marker close the report; the marker holds no long entry, so the
    // reader passes over it.
    out.Write("\r\n");
    out.Write(*Utf8ToGbk("<打印结束>\r\n"));
    return out.Commit();
}

// Merges records that differ at one position only into one record whose position holds the union
// of their codes, one position after another, so records merged at one position can merge again at
// a later one; sorting the packed keys makes equal records adjacent.
bool TChipStream::MergeToCompounds(TProgress* progress) {
    if (recordCount_ < 2) return true;
    std::vector<uint64_t> keys(recordCount_);
    for (int32_t i = 0; i < recordCount_; ++i) keys[i] = PackKey(Record(i));
    if (progress) {
        progress->SetInfo("正在将投注结果合成复式，请稍等 ...");
        // Progress counts fold steps, one per key after the first in each position's pass.
        progress->SetMax(static_cast<int64_t>(kMatches) * recordCount_);
        progress->SetPosition(0);
    }
    int64_t done = 0;
    for (int p = 0; p < kMatches; ++p) {
        // shift is where position p's nibble sits in the key; position 0 is the highest.
        const int shift = 8 + 4 * (kMatches - 1 - p);
        const uint64_t field = uint64_t{15} << shift;
        // 1. save the byte at p, set the position to every code
        for (auto& k : keys)
            k = (k & ~field & ~uint64_t{0xFF}) | (uint64_t{kBitAll} << shift) |
                ((k & field) >> shift);
        // 2. sort by record order
        std::sort(keys.begin(), keys.end());
        // 3. fold equal records into the first of them, filling the gap from the end
        for (int64_t i = static_cast<int64_t>(keys.size()) - 1; i >= 1; --i) {
            if (progress && ++done % kProgressEvery == 0) {
                progress->SetPosition(done);
                // Cancelling returns before SetAll, so the store keeps its unmerged records.
                if (progress->Cancelled()) return false;
            }
            // Only keys before i are searched, and they stay sorted because removals touch index i
            // and above, so moving the last key into slot i does not disturb the search.
            const uint64_t rec = keys[i] >> 8;
            const auto it = std::lower_bound(keys.begin(), keys.begin() + i, rec << 8);
            if (it == keys.begin() + i || (*it >> 8) != rec) continue;
            *it |= keys[i] & 0xFF;
            keys[i] = keys.back();
            keys.pop_back();
        }
        // 4. give every record its folded byte back
        for (auto& k : keys) k = (k & ~field & ~uint64_t{0xFF}) | ((k & 0xFF) << shift);
    }
    TArrBinChipF records(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) records[i] = UnpackKey(keys[i]);
    // The old total is passed on unchanged, and SetAll derives the compound count from it.
    SetAll(records, totalBets_);
    if (progress) progress->SetPosition(static_cast<int64_t>(kMatches) * recordCount_);
    return true;
}

bool TChipStream::ExpandCompounds(TProgress* progress) {
    lastError_.clear();
    // With no compounds counted the records are already singles and nothing is done.
    if (compoundCount_ == 0) return true;
    int64_t singles = 0;
    // The singles are counted first, so the expanded block is allocated once at its final size and
    // a result past kMaxRecords is refused before any work.
    for (int32_t i = 0; i < recordCount_; ++i) singles += TAChipFunc::BinCount(Record(i));
    if (singles > kMaxRecords) {
        Refuse("对不起，投注结果过大，无法分解复式！");
        return false;
    }
    if (progress) {
        progress->ShowStatus("进行分解复式");
        progress->SetMax(recordCount_);
    }
    // Written straight into the new block: one allocation, each page touched once.
    TBlock expanded(kHeaderSize + static_cast<size_t>(singles) * kRecordSize);
    std::memcpy(expanded.data(), block_.data(), kHeaderSize); // keeps the reserved bytes
    uint8_t* write = expanded.data() + kHeaderSize;
    for (int32_t i = 0; i < recordCount_; ++i) {
        if (progress && (i + 1) % kProgressEvery == 0) {
            progress->SetPosition(i + 1);
            // A cancel returns with the old block still in place; the partly written one is
            // dropped.
            if (progress->Cancelled()) return false;
        }
        // Each record's singles are written in its place, so store order is kept.
        TAChipFunc::ExpandBin(Record(i), [&write](const TBinChipF& r) {
            std::memcpy(write, r.data(), kRecordSize);
            write += kRecordSize;
        });
    }
    block_.swap(expanded);
    Recount();
    position_ = 0;
    compoundCount_ = 0;
    // After expansion every record is one bet, so the total is the record count.
    totalBets_ = recordCount_;
    WriteHeader();
    if (progress) progress->SetPosition(recordCount_);
    return true;
}

bool TChipStream::SaveExpanded(const fs::path& file, TProgress* progress) {
    lastError_.clear();
    // Without compounds this is an ordinary save.
    if (compoundCount_ == 0) return SaveToResultFile(file);
    const std::string ext = LowerExtension(file);
    if (ext == ".zsm") {
        Refuse(kMsgNoSuperMedia);
        return false;
    }
    int64_t singles = 0;
    for (int32_t i = 0; i < recordCount_; ++i) singles += TAChipFunc::BinCount(Record(i));
    if (singles > kMaxRecords) {
        Refuse("对不起，投注结果过大，无法分解复式！");
        return false;
    }
    const bool text = ext == ".txt" || ext == ".zc";
    constexpr int64_t kLineSize = kMatches + 2; // a single bet and CR LF
    // A text line is kLineSize bytes, so the size is known in advance and the save is refused
    // before the file is opened when singles times kLineSize passes kMaxTextFile.
    if (text && singles * kLineSize > kMaxTextFile) {
        Refuse(kMsgTextTooLarge);
        return false;
    }
    if (progress) {
        progress->ShowStatus("进行分解复式");
        progress->SetMax(recordCount_);
    }
    TAtomicFile out(file);
    if (!out.Open()) return false;
    if (!text) {
        // A binary file gets a copy of the current header carrying the expanded counts: the
        // singles as both total and record count, and no compounds.
        TBlock header(block_.begin(), block_.begin() + kHeaderSize); // keeps the reserved bytes
        PutInt(header, 0, static_cast<int32_t>(singles));
        PutInt(header, 4, static_cast<int32_t>(singles));
        PutInt(header, 8, kRecordSize);
        PutInt(header, 12, 0);
        out.Write(std::string_view(reinterpret_cast<const char*>(header.data()), kHeaderSize));
    }
    // Bets gather in a chunk of whole records, handed on in large writes.
    constexpr size_t kChunk = size_t{4} << 20;
    constexpr size_t kRoom = 128; // more than the longest line
    // kRoom past kChunk lets one more line in after the fill mark, so the check runs only after
    // each bet is added.
    const auto chunk = std::make_unique<char[]>(kChunk + kRoom);
    char* at = chunk.get();
    char* const full = chunk.get() + kChunk;
    for (int32_t i = 0; i < recordCount_ && out.Ok(); ++i) {
        if (progress && (i + 1) % kProgressEvery == 0) {
            progress->SetPosition(i + 1);
            // A cancel returns before Commit, so the file is never committed.
            if (progress->Cancelled()) return false;
        }
        TAChipFunc::ExpandBin(Record(i), [&](const TBinChipF& r) {
            if (text) {
                for (int k = 0; k < kMatches; ++k) {
                    const std::string_view group = TAChipFunc::BinToGroup(r[k]);
                    std::memcpy(at, group.data(), group.size());
                    at += group.size();
                }
                *at++ = '\r';
                *at++ = '\n';
            } else {
                std::memcpy(at, r.data(), kRecordSize);
                at += kRecordSize;
            }
            // The chunk is handed on once it reaches kChunk bytes, so every write but the last is
            // at least that large.
            if (at >= full) {
                out.Write(std::string_view(chunk.get(), static_cast<size_t>(at - chunk.get())));
                at = chunk.get();
            }
        });
    }
    // Whatever remains in the chunk, possibly nothing, is written before committing; the store
    // itself keeps its compounds.
    out.Write(std::string_view(chunk.get(), static_cast<size_t>(at - chunk.get())));
    if (!out.Commit()) return false;
    if (progress) progress->SetPosition(recordCount_);
    return true;
}

bool TChipStream::SortBy(int mode, TProgress* progress, std::string_view oddsText) {
    // Returns false, changing nothing, for fewer than two records or a mode outside 1 and 21..26.
    if (recordCount_ < 2) return false;
    if (mode != 1 && !(mode >= 21 && mode <= 26)) return false;
    const bool byOdds = IsOddsSort(mode);
    if (byOdds && oddsText.empty()) return false;
    // Odds sorts need singles: compounds are expanded first, and the sort stops when any remain
    // because the expansion was refused or cancelled.
    if (byOdds && !ExpandCompounds(progress) && compoundCount_ > 0) return false;
    TArrBinChipF records = GetAll();
    if (progress) {
        progress->SetInfo("正在进行投注结果排序，请稍等 ...");
        progress->SetMax(recordCount_);
    }
    if (mode == 1) {
        TLotFunc::SortBins(records);
    } else {
        // The last digit picks key and direction: 21 and 22 by bet count, 23 and 24 by odds sum,
        // 25 and 26 by odds product, the even ones descending.
        const int kind = mode % 10;
        const bool descending = kind % 2 == 0;
        const TOddsRecord odds = byOdds ? TEuroBet::ParseOdds(oddsText) : TOddsRecord{};
        // Odds keys in ten-thousandths, so a bet count is scaled the same way.
        const auto key = [&](const TBinChipF& r) -> int64_t {
            if (kind == 3 || kind == 4) return TEuroBet::OddsSumOfMask(odds, r);
            if (kind == 5 || kind == 6)
                return TEuroBet::OddsProduct(odds, TEuroBet::MaskToCodes(r));
            return TAChipFunc::BinCount(r) * 10000;
        };
        // Each key is computed once and paired with its original index, so the records are moved
        // only once after sorting.
        std::vector<std::pair<int64_t, uint32_t>> keyed(records.size());
        for (size_t i = 0; i < records.size(); ++i)
            keyed[i] = {key(records[i]), static_cast<uint32_t>(i)};
        // stable_sort keeps store order among records with equal keys.
        std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& x, const auto& y) {
            return descending ? x.first > y.first : x.first < y.first;
        });
        TArrBinChipF sorted(records.size());
        for (size_t i = 0; i < keyed.size(); ++i) sorted[i] = records[keyed[i].second];
        records.swap(sorted);
    }
    // The old total is kept, and SetAll recomputes the compound count from it.
    SetAll(records, totalBets_);
    if (progress) progress->SetPosition(recordCount_);
    return true;
}

// Reorders the records with ShuffleBins under the given seed; fewer than two records are left as
// they are, and the total is kept.
void TChipStream::Shuffle(uint32_t seed) {
    if (recordCount_ < 2) return;
    TArrBinChipF records = GetAll();
    TLotFuncBase::ShuffleBins(records, seed);
    SetAll(records, totalBets_);
}

} // namespace velquor
