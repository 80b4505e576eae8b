#include "bets/chip_stream.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>

#include <sys/mman.h>

#include "core/a_chip_func.h"
#include "core/interaction.h"
#include "core/lot_func.h"
#include "core/str_util.h"
#include "core/text_codec.h"

namespace velquor {

namespace fs = std::filesystem;

namespace {

// Beyond this many records a store is refused rather than exhaust memory.
constexpr int64_t kMaxRecords = 64 * 1024 * 1024;
// Text result files have short lines; anything longer is no result file.
constexpr size_t kMaxTextLine = 4096;
constexpr int kProgressEvery = 500;

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void PutInt(TBlock& block, size_t offset, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) block[offset + k] = static_cast<uint8_t>(u >> (8 * k));
}

int32_t GetInt(std::string_view bytes, size_t offset) {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k)
        u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + k])) << (8 * k);
    return static_cast<int32_t>(u);
}

std::string LowerExtension(const fs::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// A text file the program could have written: GBK, no control bytes but
// line ends and tabs, no overlong line. Returns its lines as raw GBK bytes.
bool ReadResultText(const fs::path& file, std::vector<std::string>& lines) {
    const auto bytes = ReadFileBytes(file);
    if (!bytes || !GbkToUtf8(*bytes)) return false;
    for (unsigned char c : *bytes)
        if (c < 0x20 && c != '\r' && c != '\n' && c != '\t') return false;
    lines = SplitLines(*bytes);
    for (const auto& line : lines)
        if (line.size() > kMaxTextLine) return false;
    return true;
}

// A 13- or 14-character line: one code per position; anything else is empty.
TBinChipF SingleLineToBin(std::string_view line) {
    TBinChipF r{};
    for (size_t i = 0; i < line.size() && i < kMatches; ++i) {
        const char c = line[i];
        if (c == '0' || c == '1' || c == '3') r[i] = CharBit[c - '0'];
    }
    return r;
}

// The first line of the result section of a report: "1:" or a range "1-n:".
bool IsFirstEntryLine(std::string_view line) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view head = TrimView(line.substr(0, colon));
    if (head == "1") return true;
    const size_t dash = head.find('-');
    return dash != std::string_view::npos && TrimView(head.substr(0, dash)) == "1";
}

// Entries of one report line: after every colon, runs of two or more blanks
// separate the entries.
void ReportLineEntries(std::string_view line, std::vector<std::string>& entries) {
    size_t colon = line.find(':');
    while (colon != std::string_view::npos) {
        const size_t next = line.find(':', colon + 1);
        std::string_view rest = line.substr(
            colon + 1, next == std::string_view::npos ? std::string_view::npos : next - colon - 1);
        while (!rest.empty()) {
            rest = TrimView(rest);
            size_t cut = rest.find("  ");
            entries.emplace_back(TrimView(rest.substr(0, cut)));
            if (cut == std::string_view::npos) break;
            rest = rest.substr(cut);
        }
        colon = next;
    }
}

std::string PadRight(std::string_view s, size_t width) {
    std::string out(s.substr(0, std::min(s.size(), width)));
    out.resize(width, ' ');
    return out;
}

std::string PadLeft(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string NowText() {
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
    uint64_t key = 0;
    for (uint8_t b : r) key = (key << 4) | (b & 15u);
    return key << 8;
}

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
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kHugeFrom = size_t{8} << 20;
} // namespace

void* AllocateBlockMemory(size_t bytes) {
    if (bytes < kHugeFrom) return ::operator new(bytes);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) throw std::bad_alloc();
    madvise(p, rounded, MADV_HUGEPAGE); // a hint; fine when refused
    return p;
}

void FreeBlockMemory(void* p, size_t bytes) noexcept {
    if (bytes < kHugeFrom)
        ::operator delete(p);
    else
        std::free(p);
}

TChipStream::TChipStream() {
    InitHeader();
}

TChipStream::TChipStream(fs::path fileName) : fileName_(std::move(fileName)) {
    InitHeader();
    std::error_code ec;
    if (!fileName_.empty() && fs::is_regular_file(fileName_, ec))
        if (auto bytes = ReadBlockFile(fileName_)) LoadBinary(std::move(*bytes));
}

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

void TChipStream::Swap(TChipStream& other) noexcept {
    block_.swap(other.block_);
    std::swap(totalBets_, other.totalBets_);
    std::swap(recordCount_, other.recordCount_);
    std::swap(recordSize_, other.recordSize_);
    std::swap(compoundCount_, other.compoundCount_);
    std::swap(position_, other.position_);
}

void TChipStream::InitHeader() {
    totalBets_ = recordCount_ = compoundCount_ = 0;
    recordSize_ = kRecordSize;
    block_.assign(kHeaderSize, 0);
    position_ = 0;
    WriteHeader();
}

void TChipStream::WriteHeader() {
    if (block_.size() < kHeaderSize) block_.resize(kHeaderSize, 0);
    PutInt(block_, 0, totalBets_);
    PutInt(block_, 4, recordCount_);
    PutInt(block_, 8, recordSize_);
    PutInt(block_, 12, compoundCount_);
}

void TChipStream::Recount() {
    recordCount_ = static_cast<int32_t>((block_.size() - kHeaderSize) / kRecordSize);
}

void TChipStream::ClearAll() {
    block_.resize(kHeaderSize, 0);
    totalBets_ = recordCount_ = compoundCount_ = 0;
    position_ = 0;
    WriteHeader();
}

int32_t TChipStream::PageCount() const {
    return (recordCount_ + kPageSize - 1) / kPageSize;
}

bool TChipStream::HasBets(TPrompt* warn) const {
    if (totalBets_ > 0) return true;
    if (warn) warn->Warning(kMsgResultEmpty);
    return false;
}

TBinChipF TChipStream::Record(int32_t index) const {
    if (index < 0 || index >= recordCount_) throw TRangeError();
    TBinChipF r;
    std::memcpy(r.data(), block_.data() + kHeaderSize + static_cast<size_t>(index) * kRecordSize,
                kRecordSize);
    return r;
}

void TChipStream::SeekRecord(int32_t index) {
    if (index < 0 || index > recordCount_) throw TRangeError();
    position_ = index;
}

int32_t TChipStream::DeleteRange(int32_t first, int32_t last) {
    first = std::max(first, 0);
    last = std::min(last, recordCount_ - 1);
    if (last < first) return 0;
    int64_t removed = 0;
    for (int32_t i = first; i <= last; ++i) {
        const int64_t n = TAChipFunc::BinCount(Record(i));
        removed += n;
        if (n > 1 && compoundCount_ > 0) --compoundCount_;
    }
    const auto begin = block_.begin() + kHeaderSize + static_cast<ptrdiff_t>(first) * kRecordSize;
    block_.erase(begin, begin + static_cast<ptrdiff_t>(last - first + 1) * kRecordSize);
    totalBets_ = Saturate(totalBets_ - removed);
    Recount();
    position_ = std::min(position_, recordCount_);
    WriteHeader();
    return Saturate(removed);
}

int64_t TChipStream::AddText(std::string_view text) {
    return AddBin(TAChipFunc::TextToBin(text));
}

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

int32_t TChipStream::GetTextList(std::vector<std::string>& list, bool numbered) const {
    list.reserve(list.size() + recordCount_);
    for (int32_t i = 0; i < recordCount_; ++i) {
        std::string text = TAChipFunc::BinToGroupText(Record(i));
        list.push_back(numbered ? std::to_string(i + 1) + "=" + text : std::move(text));
    }
    return static_cast<int32_t>(list.size());
}

void TChipStream::SplitLists(std::vector<std::string>& singles, std::vector<std::string>& compounds,
                             size_t limit) const {
    std::vector<std::string> all;
    GetTextList(all, false);
    for (auto& text : all) (text.size() > limit ? compounds : singles).push_back(std::move(text));
}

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

int32_t TChipStream::SetFromList(const std::vector<std::string>& list, int32_t total) {
    TArrBinChipF records;
    records.reserve(list.size());
    for (const auto& line : list) records.push_back(TAChipFunc::TextToBin(line));
    return SetAll(records, total);
}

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

void TChipStream::ReplaceBin(int32_t index, const TBinChipF& record) {
    if (index < 0 || index >= recordCount_) throw TRangeError();
    uint8_t* at = block_.data() + kHeaderSize + static_cast<size_t>(index) * kRecordSize;
    for (int i = 0; i < kMatches; ++i) at[i] = record[i] & 15;
}

std::string TChipStream::UnionAll() const {
    TBinChipF all{};
    for (int32_t i = 0; i < recordCount_; ++i) all = TAChipFunc::BinOr(all, Record(i));
    return TAChipFunc::BinToCommaText(all);
}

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

bool TChipStream::SaveToResultFile(const fs::path& file) {
    WriteHeader();
    if (LowerExtension(file) == ".txt") {
        std::vector<std::string> lines;
        GetTextList(lines, false);
        return SaveFileAtomic(file, JoinLinesCrLf(lines)); // bet texts are ASCII, so already GBK
    }
    return SaveFileAtomic(
        file, std::string_view(reinterpret_cast<const char*>(block_.data()), block_.size()));
}

bool TChipStream::LoadBinary(TBlock&& bytes) {
    if (bytes.empty()) {
        ClearAll();
        return true;
    }
    if (bytes.size() < kHeaderSize || (bytes.size() - kHeaderSize) % kRecordSize != 0) return false;
    const std::string_view header(reinterpret_cast<const char*>(bytes.data()), kHeaderSize);
    const int64_t records = static_cast<int64_t>(bytes.size() - kHeaderSize) / kRecordSize;
    const int32_t total = GetInt(header, 0), count = GetInt(header, 4), size = GetInt(header, 8),
                  compounds = GetInt(header, 12);
    if (records > kMaxRecords || count != records || size != kRecordSize || total < 0 ||
        compounds < 0)
        return false;
    uint8_t any = 0; // every byte a set of codes 0..3
    for (size_t i = kHeaderSize; i < bytes.size(); ++i) any |= bytes[i];
    if (any > 15) return false;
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

void TChipStream::StoreSinglesThenCompounds(const TArrBinChipF& singles,
                                            const TArrBinChipF& compounds) {
    TArrBinChipF all = singles;
    all.insert(all.end(), compounds.begin(), compounds.end());
    int64_t total = static_cast<int64_t>(singles.size());
    for (const auto& c : compounds) total += TAChipFunc::BinCount(c);
    SetRecords(all);
    totalBets_ = Saturate(total);
    compoundCount_ = static_cast<int32_t>(compounds.size());
    WriteHeader();
}

bool TChipStream::LoadText(const fs::path& file, int64_t& bets) {
    std::vector<std::string> lines;
    if (!ReadResultText(file, lines)) return false;
    TArrBinChipF singles, compounds;
    if (!lines.empty() && lines[0].find("Velquor") != std::string::npos) {
        std::vector<std::string> compoundTexts, singleTexts;
        if (ReadReport(file, compoundTexts, singleTexts) < 0) return false;
        for (const auto& t : singleTexts) singles.push_back(SingleLineToBin(t));
        for (const auto& t : compoundTexts) compounds.push_back(TAChipFunc::BracketToBin(t));
    } else {
        for (const auto& raw : lines) {
            const std::string_view line = TrimView(raw);
            if (line.empty()) continue;
            if (line.size() > kMatches)
                compounds.push_back(TAChipFunc::BracketToBin(line));
            else if (line.size() >= 13)
                singles.push_back(SingleLineToBin(line));
            else
                break;
        }
    }
    if (static_cast<int64_t>(singles.size() + compounds.size()) > kMaxRecords) return false;
    StoreSinglesThenCompounds(singles, compounds);
    bets = totalBets_;
    return true;
}

bool TChipStream::LoadMediaFile(const fs::path& file, int64_t& bets) {
    std::vector<std::string> lines;
    if (!ReadResultText(file, lines)) return false;
    TArrBinChipF records;
    int64_t total = 0, compounds = 0;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const std::string& line = *it;
        const size_t p1 = line.find('|');
        const size_t p2 = p1 == std::string::npos ? p1 : line.find('|', p1 + 1);
        const size_t p3 = p2 == std::string::npos ? p2 : line.find('|', p2 + 1);
        if (p3 == std::string::npos) continue;
        const std::string_view text = std::string_view(line).substr(p2 + 1, p3 - p2 - 1);
        if (text.size() <= 12) continue;
        records.push_back(TAChipFunc::TextToBin(text));
        const int64_t n = TAChipFunc::TextCount(text);
        total = std::min<int64_t>(total + n, INT32_MAX);
        if (n > 1) ++compounds;
    }
    SetRecords(records);
    totalBets_ = Saturate(total);
    compoundCount_ = Saturate(compounds);
    WriteHeader();
    bets = totalBets_;
    return true;
}

int64_t TChipStream::LoadFromResultFile(const fs::path& file) {
    lastError_.clear();
    std::error_code ec;
    if (!fs::exists(file, ec)) return 0;
    const std::string ext = LowerExtension(file);
    TChipStream scratch; // the store changes only when the whole file is good
    int64_t bets = 0;
    bool ok;
    if (ext == ".txt" || ext == ".zc")
        ok = scratch.LoadText(file, bets);
    else if (ext == ".zsm")
        ok = scratch.LoadMediaFile(file, bets);
    else {
        auto bytes = ReadBlockFile(file);
        ok = bytes && scratch.LoadBinary(std::move(*bytes));
    }
    if (!ok) {
        Refuse(kMsgResultFileFormat);
        return -1;
    }
    block_.swap(scratch.block_);
    totalBets_ = scratch.totalBets_;
    recordCount_ = scratch.recordCount_;
    recordSize_ = scratch.recordSize_;
    compoundCount_ = scratch.compoundCount_;
    position_ = 0;
    return bets;
}

bool TChipStream::LoadMedia(const fs::path& file, TArrMediaChip& tips, std::string* error) {
    std::vector<std::string> lines;
    if (!ReadResultText(file, lines)) {
        if (error) *error = kMsgResultFileFormat;
        return false;
    }
    const bool superMedia = LowerExtension(file) == ".zsm";
    TArrMediaChip found;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const std::string_view line = *it;
        const size_t p1 = line.find('|');
        if (p1 == std::string_view::npos) continue;
        std::string_view name, tip;
        if (superMedia) {
            const size_t p2 = line.find('|', p1 + 1);
            const size_t p3 = p2 == std::string_view::npos ? p2 : line.find('|', p2 + 1);
            if (p3 == std::string_view::npos) continue;
            name = line.substr(p1 + 1, p2 - p1 - 1);
            tip = line.substr(p2 + 1, p3 - p2 - 1);
        } else {
            name = line.substr(0, p1);
            tip = line.substr(p1 + 1, 500);
        }
        if (tip.size() <= 13) continue; // also the tolerance lines
        // the file is known to be GBK, so each piece converts
        found.push_back({GbkToUtf8(name).value_or(""), GbkToUtf8(tip).value_or("")});
    }
    tips.insert(tips.end(), found.begin(), found.end());
    return true;
}

int32_t TChipStream::ReadReport(const fs::path& file, std::vector<std::string>& compounds,
                                std::vector<std::string>& singles, std::string* error) {
    std::vector<std::string> lines;
    if (!ReadResultText(file, lines)) {
        if (error) *error = kMsgResultFileFormat;
        return -1;
    }
    size_t start = 0;
    while (start < lines.size() && !IsFirstEntryLine(lines[start])) ++start;
    std::vector<std::string> entries;
    for (size_t i = start; i < lines.size(); ++i) ReportLineEntries(lines[i], entries);
    int32_t count = 0;
    for (auto& entry : entries) {
        if (entry.size() <= 13) continue;
        entry.erase(std::remove(entry.begin(), entry.end(), '-'), entry.end());
        (entry.find('(') != std::string::npos ? compounds : singles).push_back(entry);
        ++count;
    }
    return count;
}

bool TChipStream::SaveReport(const fs::path& file, const TReportOptions& o) {
    WriteHeader();
    std::vector<std::string> singles, compounds;
    SplitLists(singles, compounds, kMatches);
    const int64_t before = TAChipFunc::TextCount(o.Compound);
    char ratio[64];
    std::snprintf(ratio, sizeof ratio, "%2.2f%%",
                  before > 0 ? totalBets_ * 100.0 / static_cast<double>(before) : 0.0);

    std::vector<std::string> out{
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
    if (infoLines.empty()) out.emplace_back();
    out.insert(out.end(), infoLines.begin(), infoLines.end());
    out.emplace_back("[投注处理结果]");

    const size_t totalEntries = compounds.size() + singles.size();
    const size_t w = std::to_string(totalEntries).size();
    auto writeBlock = [&](const std::vector<std::string>& entries, int perLine, size_t numberBase,
                          size_t lastNumber) {
        perLine = std::clamp(perLine, 1, 9);
        size_t lineNo = 0;
        for (size_t at = 0; at < entries.size(); at += perLine) {
            const size_t first = numberBase + at + 1;
            size_t last = first + perLine - 1;
            std::string line;
            if (perLine < 2) {
                line = PadLeft(std::to_string(first), w) + ": ";
            } else {
                const bool runsOut = at + perLine > entries.size();
                line = PadLeft(std::to_string(first), w) + "-" +
                       (runsOut ? std::to_string(lastNumber) : PadLeft(std::to_string(last), w)) +
                       ": ";
            }
            for (size_t k = at; k < entries.size() && k < at + perLine; ++k) line += entries[k];
            out.push_back(line);
            if (o.BlankEvery > 0 && ++lineNo % o.BlankEvery == 0) out.emplace_back();
        }
    };

    size_t longest = kMatches;
    for (const auto& c : compounds) longest = std::max(longest, c.size());
    std::vector<std::string> compoundEntries;
    for (const auto& c : compounds) compoundEntries.push_back(PadRight(c, longest + 2));
    writeBlock(compoundEntries, o.CompoundsPerLine, 0, compounds.size());
    out.emplace_back();

    const std::string separator = o.Separator.substr(0, std::min<size_t>(o.Separator.size(), 1));
    const size_t g = std::max(o.GroupLength, 1);
    const size_t groups = singles.empty() ? 1 : std::max<size_t>(singles.front().size() / g, 1);
    std::vector<std::string> singleEntries;
    for (const auto& s : singles) {
        std::string entry;
        for (size_t k = 0; k < groups; ++k) {
            if (k) entry += separator;
            const size_t from = k * g;
            if (from >= s.size()) break;
            entry += k + 1 == groups ? s.substr(from) : s.substr(from, g);
        }
        singleEntries.push_back(entry + "  ");
    }
    writeBlock(singleEntries, o.SinglesPerLine, compounds.size(), totalEntries);
    out.emplace_back();
    out.emplace_back("<打印结束>");
    return WriteGbkLines(file, out);
}

bool TChipStream::MergeToCompounds(TProgress* progress) {
    if (recordCount_ < 2) return true;
    std::vector<uint64_t> keys(recordCount_);
    for (int32_t i = 0; i < recordCount_; ++i) keys[i] = PackKey(Record(i));
    if (progress) {
        progress->SetInfo("正在将投注结果合成复式，请稍等 ...");
        progress->SetMax(static_cast<int64_t>(kMatches) * recordCount_);
        progress->SetPosition(0);
    }
    int64_t done = 0;
    for (int p = 0; p < kMatches; ++p) {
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
                if (progress->Cancelled()) return false;
            }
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
    SetAll(records, totalBets_);
    if (progress) progress->SetPosition(static_cast<int64_t>(kMatches) * recordCount_);
    return true;
}

bool TChipStream::ExpandCompounds(TProgress* progress) {
    lastError_.clear();
    if (compoundCount_ == 0) return true;
    int64_t singles = 0;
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
            if (progress->Cancelled()) return false;
        }
        TAChipFunc::ExpandBin(Record(i), [&write](const TBinChipF& r) {
            std::memcpy(write, r.data(), kRecordSize);
            write += kRecordSize;
        });
    }
    block_.swap(expanded);
    Recount();
    position_ = 0;
    compoundCount_ = 0;
    totalBets_ = recordCount_;
    WriteHeader();
    if (progress) progress->SetPosition(recordCount_);
    return true;
}

bool TChipStream::SortBy(int mode, TProgress* progress) {
    if (recordCount_ < 2) return false;
    if (mode != 1 && mode != 21 && mode != 22) return false;
    TArrBinChipF records = GetAll();
    if (progress) {
        progress->SetInfo("正在进行投注结果排序，请稍等 ...");
        progress->SetMax(recordCount_);
    }
    if (mode == 1) {
        TLotFunc::SortBins(records);
    } else {
        const bool descending = mode % 10 == 2;
        std::vector<std::pair<int64_t, uint32_t>> keyed(records.size());
        for (size_t i = 0; i < records.size(); ++i)
            keyed[i] = {TAChipFunc::BinCount(records[i]) * 10000, static_cast<uint32_t>(i)};
        std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& x, const auto& y) {
            return descending ? x.first > y.first : x.first < y.first;
        });
        TArrBinChipF sorted(records.size());
        for (size_t i = 0; i < keyed.size(); ++i) sorted[i] = records[keyed[i].second];
        records.swap(sorted);
    }
    SetAll(records, totalBets_);
    if (progress) progress->SetPosition(recordCount_);
    return true;
}

void TChipStream::Shuffle(uint32_t seed) {
    if (recordCount_ < 2) return;
    TArrBinChipF records = GetAll();
    TLotFuncBase::ShuffleBins(records, seed);
    SetAll(records, totalBets_);
}

} // namespace velquor
