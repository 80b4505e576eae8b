/*
 * Checks the bets of a store against one drawn result, tallies winners by prize level, then
 * reports, totals and exports them. BuildShotPrizeTable makes one level per hit count, from
 * kMatches down to 0. Prepare marks which levels count and sets their prizes. Run expands each
 * record of the store into single bets and scores them against the query across threads, filling
 * the per-level WinCount and the Results list that Summary, the bonus texts, ExportQuery and
 * ExportBets read. ExportQueryOf rescans the store instead, so it can write the rows Run dropped
 * for their number; it relies on the counts of a Run over the same store and query.
 */
#include "analysis/shot_query.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <thread>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/interaction.h"
#include "core/lot_func.h"
#include "core/text_codec.h"
#include "data/lot_issue.h"

namespace velquor {

namespace fs = std::filesystem;

TShotBonuses ShotBonusesOf(const TLotIssueInfo& info) {
    return {info.Bonus1, info.Bonus2, info.Bonus3};
}

TArrWinMod BuildShotPrizeTable() {
    TArrWinMod table;
    // Levels are pushed from kMatches hits down to 0, so index i holds Hits = kMatches - i and
    // LevelNo = i + 1, kMatches + 1 entries in all.
    for (int hits = kMatches; hits >= 0; --hits) {
        TWinMod m;
        m.LevelNo = static_cast<int32_t>(table.size()) + 1;
        m.Hits = hits;
        m.HitsText = std::to_string(hits);
        // Only levels 1 and 2 get fixed names; the others are named from their hit count.
        m.LevelName = m.LevelNo == 1   ? "一等奖"
                      : m.LevelNo == 2 ? "二等奖"
                                       : "中 " + m.HitsText + " 场";
        table.push_back(std::move(m));
    }
    return table;
}

// Keeps only the five accepted characters and stops at kMatches of them; anything else is skipped,
// so typing "3 1,0" yields "310".
std::string CleanQueryCode(std::string_view typed) {
    std::string code;
    for (const char ch : typed) {
        if (code.size() == static_cast<size_t>(kMatches)) break;
        if (ch == '#' || ch == '*' || ch == '0' || ch == '1' || ch == '3') code += ch;
    }
    return code;
}

std::optional<TBinChipF> QueryCodeBin(std::string_view code) {
    // Only a code of exactly kMatches characters converts; a wrong length or stray character gives
    // nullopt.
    if (code.size() != static_cast<size_t>(kMatches)) return std::nullopt;
    TBinChipF bits{};
    for (int i = 0; i < kMatches; ++i) {
        switch (code[static_cast<size_t>(i)]) {
        // '*' takes every bit of the match and '#' none.
        case '*':
            bits[i] = kBitAll;
            break;
        case '#':
            bits[i] = 0;
            break;
        case '0':
        case '1':
        case '3':
            // Digits index CharBit by digit value, so '3' reads CharBit[3].
            bits[i] = CharBit[static_cast<size_t>(code[static_cast<size_t>(i)] - '0')];
            break;
        default:
            return std::nullopt;
        }
    }
    return bits;
}

std::string_view TShotQuery::StoreRefusal(const TChipStream& store) {
    // An empty view means the store may be queried; a store without bets gives the refusal
    // message.
    return store.TotalBets() < 1 ? kMsgShotEmptyStore : std::string_view();
}

void TShotQuery::Prepare(int minHits, int maxHits, const TShotBonuses& bonuses) {
    std::optional<int32_t> third = bonuses.Bonus3;
    // With the first two prizes known and the third missing, the third counts as known at 0; if
    // either of the first two is missing, the third stays as given.
    if (!third && bonuses.Bonus1 && bonuses.Bonus2) third = 0;
    const std::optional<int32_t> amounts[3] = {bonuses.Bonus1, bonuses.Bonus2, third};
    // Only indices 0 to 2 get prizes from the arguments; later levels keep their earlier Bonus and
    // BonusKnown. Negative amounts become 0 yet still count as known.
    for (size_t i = 0; i < Table.size(); ++i) {
        TWinMod& m = Table[i];
        // A level is included when its hit count lies in [minHits, maxHits], both ends inclusive.
        m.Included = minHits <= m.Hits && m.Hits <= maxHits;
        m.WinCount = 0;
        if (i < 3) {
            m.Bonus = std::max(amounts[i].value_or(0), 0);
            m.BonusKnown = amounts[i].has_value();
        }
    }
}

namespace {

// Records per unit of work: large enough that threads rarely meet, small
// enough that a cancel is seen at once.
constexpr int32_t kChunkRecords = 8192;
// Workers add to the shared progress count and check the stop flag once per this many records, not
// on every record.
constexpr int32_t kPollEvery = 100;

} // namespace

// Maps each hit count to the index of the first included level with that count, -1 where there is
// none. With only the top three levels included, entries kMatches, kMatches - 1 and kMatches - 2
// get 0, 1 and 2.
std::array<int32_t, kMatches + 1> TShotQuery::LevelOfHits() const {
    std::array<int32_t, kMatches + 1> levelOf;
    levelOf.fill(-1);
    for (size_t i = 0; i < Table.size(); ++i) {
        const int h = Table[i].Hits;
        if (Table[i].Included && h >= 0 && h <= kMatches && levelOf[static_cast<size_t>(h)] < 0)
            levelOf[static_cast<size_t>(h)] = static_cast<int32_t>(i);
    }
    return levelOf;
}

bool TShotQuery::Run(const TChipStream& store, const TBinChipF& query, TProgress* progress,
                     int threads) {
    // Results and counts are cleared first, so an early return leaves an empty list and zero
    // counts.
    Results.clear();
    ResultsDropped = false;
    for (auto& m : Table) m.WinCount = 0;
    const auto levelOf = LevelOfHits();
    const int32_t records = store.RecordCount();
    if (progress) {
        progress->SetInfo(kMsgShotStatus);
        progress->SetMax(records);
        progress->SetPosition(0);
    }
    const bool anyLevel =
        std::any_of(levelOf.begin(), levelOf.end(), [](int32_t l) { return l >= 0; });
    // With no records or no included level nothing is scanned; the result is false only if the
    // progress already reports a cancel.
    if (records <= 0 || !anyLevel) return !(progress && progress->Cancelled());

    const uint8_t* base = store.Block().data() + kHeaderSize;
    // Ceiling division: 20,000 records give 3 chunks, the last holding 3,616 records.
    const int32_t chunks = (records + kChunkRecords - 1) / kChunkRecords;
    // One result list per chunk, written only by the thread that took that chunk, so the lists
    // need no lock.
    std::vector<TArrBonus> parts(static_cast<size_t>(chunks));
    // Each chunk counts its winners per level, so the counts stand when the
    // list is dropped for its size.
    const size_t levels = Table.size();
    // Chunk-major layout, levels inside; each slot is written by one thread only.
    std::vector<int32_t> counts(static_cast<size_t>(chunks) * levels, 0);
    std::atomic<int64_t> kept{0};
    std::atomic<bool> dropped{false};
    // next hands out chunk indices; fetch_add gives each chunk to exactly one thread.
    std::atomic<int32_t> next{0};
    std::atomic<int64_t> done{0};
    std::atomic<bool> stop{false};

    // Only the calling thread talks to the progress, which need not be
    // thread-safe; the helpers follow its stop flag.
    auto work = [&](bool caller) {
        for (;;) {
            const int32_t c = next.fetch_add(1);
            // A thread leaves once the chunks run out or a cancel has set stop.
            if (c >= chunks || stop.load(std::memory_order_relaxed)) return;
            TArrBonus& out = parts[static_cast<size_t>(c)];
            // room is read once per chunk from the totals of chunks already finished; this chunk
            // adds rows until its own list reaches it.
            const int64_t room = KeepAtMost - kept.load(std::memory_order_relaxed);
            const int32_t first = c * kChunkRecords;
            const int32_t last = std::min(records, first + kChunkRecords);
            for (int32_t j = first; j < last; ++j) {
                TBinChipF record;
                std::memcpy(record.data(), base + static_cast<size_t>(j) * kRecordSize,
                            kRecordSize);
                // A record may be a compound; ExpandBin calls back once per single bet in it, all
                // with row number j + 1.
                TAChipFunc::ExpandBin(record, [&](const TBinChipF& bet) {
                    const int32_t level =
                        levelOf[static_cast<size_t>(TSupLotFunc::Hits(bet, query))];
                    // A bet whose hit count has no included level is neither counted nor kept.
                    if (level < 0) return;
                    // Counting comes before the drop check, so the level counts stay whole after
                    // the list is dropped.
                    ++counts[static_cast<size_t>(c) * levels + static_cast<size_t>(level)];
                    if (dropped.load(std::memory_order_relaxed)) return;
                    if (static_cast<int64_t>(out.size()) >= room) {
                        // Reaching room sets the shared flag; from then on no thread keeps rows,
                        // and the kept lists go unused.
                        dropped.store(true, std::memory_order_relaxed);
                        return;
                    }
                    out.push_back({j + 1, bet, record, level});
                });
                // Progress is added in steps of kPollEvery records, with the rest of the chunk
                // added after its loop.
                if ((j + 1 - first) % kPollEvery == 0) {
                    done.fetch_add(kPollEvery, std::memory_order_relaxed);
                    if (stop.load(std::memory_order_relaxed)) return;
                    // Only the calling thread updates the progress and asks for a cancel; stop
                    // then makes the helpers leave at their next poll or chunk.
                    if (caller && progress) {
                        progress->SetPosition(std::min<int64_t>(done.load(), records));
                        if (progress->Cancelled()) {
                            stop = true;
                            return;
                        }
                    }
                }
            }
            // A full chunk of 8192 adds 81 steps of 100 in the loop and the last 92 here.
            done.fetch_add((last - first) % kPollEvery, std::memory_order_relaxed);
            kept.fetch_add(static_cast<int64_t>(out.size()), std::memory_order_relaxed);
        }
    };
    std::vector<std::thread> helpers;
    // The caller works too, so helpers are one fewer than threads, which is clamped to 1..chunks:
    // 8 threads over 3 chunks start 2 helpers.
    const int helperCount = std::min(std::max(threads, 1), chunks) - 1;
    for (int t = 0; t < helperCount; ++t) helpers.emplace_back(work, false);
    work(true);
    // Every helper is joined before the shared counters and chunk lists are read.
    for (auto& t : helpers) t.join();

    const bool cancelled = stop.load();
    // The progress is set to full only when the run was not cancelled.
    if (progress && !cancelled) progress->SetPosition(records);
    if (dropped.load()) {
        ResultsDropped = true;
        // With the list dropped, Results stays empty and each level's count is the sum of its
        // per-chunk counters.
        for (size_t c = 0; c < static_cast<size_t>(chunks); ++c)
            for (size_t l = 0; l < levels; ++l) Table[l].WinCount += counts[c * levels + l];
        return !cancelled;
    }
    // Placed by level, chunks in record order within each level: the list
    // order without a sort.
    std::vector<size_t> start(levels + 1, 0);
    // A counting sort: start[l + 1] first counts the rows of level l.
    for (const auto& p : parts)
        for (const auto& r : p) ++start[static_cast<size_t>(r.LevelIndex) + 1];
    for (size_t l = 0; l < levels; ++l) {
        // WinCount takes the count before the running sum turns start[l + 1] into the first slot
        // of level l + 1; counts 2, 0, 5 give starts 0, 2, 2 and a total of 7.
        Table[l].WinCount = static_cast<int32_t>(start[l + 1]);
        start[l + 1] += start[l];
    }
    Results.resize(start[levels]);
    for (auto& p : parts) {
        // Chunks are walked in order, so rows keep record order within a level; swapping with an
        // empty list frees each chunk as soon as it is copied.
        for (const auto& r : p) Results[start[static_cast<size_t>(r.LevelIndex)]++] = r;
        TArrBonus().swap(p);
    }
    // A cancelled run keeps its partial list and counts but returns false.
    return !cancelled;
}

int64_t TShotQuery::TotalBonus() const {
    int64_t total = 0;
    for (const auto& m : Table)
        if (m.Included && m.BonusKnown) total += static_cast<int64_t>(m.WinCount) * m.Bonus;
    return total;
}

bool TShotQuery::TotalKnown() const {
    // The total is unknown only when an included level with an unknown prize has winners; unknown
    // prizes without winners do not matter.
    for (const auto& m : Table)
        if (m.Included && !m.BonusKnown && m.WinCount > 0) return false;
    return true;
}

std::string TShotQuery::Summary() const {
    std::string lines;
    for (const auto& m : Table) {
        if (!m.Included) continue;
        lines += m.LevelName + "  " + std::to_string(m.WinCount) + " 个，";
        if (m.BonusKnown)
            lines +=
                "共 " + std::to_string(static_cast<int64_t>(m.WinCount) * m.Bonus) + " 元 \r\n";
        else
            lines += "奖金" + std::string(kShotBonusUnknown) + " \r\n";
    }
    // With no level included, the not-found message replaces an empty report.
    if (lines.empty()) return std::string(kMsgShotNothingFound);
    std::string message = "本次查询结果如下：\r\n\r\n" + lines + "\r\n奖金合计：";
    if (TotalKnown())
        message += std::to_string(TotalBonus()) + " 元 ";
    else
        message += std::string(kShotBonusUnknown) + std::string(kMsgShotNoBonus);
    return message;
}

std::string TShotQuery::BonusText(const TBonusItem& item) const {
    const TWinMod& m = Table[static_cast<size_t>(item.LevelIndex)];
    // Shows the unknown marker, while BonusField gives an empty field for the file.
    return m.BonusKnown ? std::to_string(m.Bonus) : std::string(kShotBonusUnknown);
}

std::string TShotQuery::BonusField(const TBonusItem& item) const {
    const TWinMod& m = Table[static_cast<size_t>(item.LevelIndex)];
    return m.BonusKnown ? std::to_string(m.Bonus) : std::string();
}

std::string TShotQuery::QueryText() const {
    std::string text(kShotQueryHeader);
    text += "\r\n";
    for (const auto& r : Results) {
        text += std::to_string(r.RowNo) + ',' + TAChipFunc::BinToText(r.WinBet) + ',' +
                RowLevelName(r) + ',' + BonusField(r) + "\r\n";
    }
    return text;
}

namespace {

// The query file, row by row through a large buffer: the file of every level
// can run to hundreds of megabytes. Only the header and the level names are
// not ASCII, so they alone are converted, once.
class TQueryFileWriter {
public:
    // Header and level names are converted once; a failed conversion returns before the file is
    // opened and leaves the writer not ok.
    TQueryFileWriter(const TShotQuery& q, const fs::path& file) : out_(file) {
        const auto header = Utf8ToGbk(std::string(kShotQueryHeader) + "\r\n");
        ok_ = header.has_value();
        for (const auto& m : q.Table) {
            const auto name = Utf8ToGbk(m.LevelName);
            ok_ = ok_ && name;
            if (!ok_) return;
            // Tails are indexed like Table, so Format appends one by level index.
            tails_.push_back(',' + *name + ',' + (m.BonusKnown ? std::to_string(m.Bonus) : "") +
                             "\r\n");
        }
        ok_ = ok_ && out_.Open() && out_.Write(*header);
        // Reserving a little over kChunk lets the buffer pass the spill size by one row without
        // growing.
        chunk_.reserve(kChunk + 256);
    }
    bool Ok() const { return ok_ && out_.Ok(); }
    void Format(std::string& to, int32_t rowNo, const TBinChipF& bet, int32_t level) const {
        char number[16];
        // A 16-character buffer holds the digits of any int32_t.
        const auto end = std::to_chars(number, number + sizeof number, rowNo).ptr;
        to.append(number, end);
        to += ',';
        for (int k = 0; k < kMatches; ++k) to += TAChipFunc::BinToGroup(bet[k]);
        to += tails_[static_cast<size_t>(level)];
    }
    void Row(int32_t rowNo, const TBinChipF& bet, int32_t level) {
        Format(chunk_, rowNo, bet, level);
        // Once the buffer reaches 4 MiB (kChunk) it is written out and cleared.
        if (chunk_.size() >= kChunk) Spill();
    }
    // Rows formatted beforehand.
    void Rows(std::string_view rows) {
        // Buffered rows are written first, so pre-formatted rows follow them in order.
        Spill();
        out_.Write(rows);
    }
    // Writes what remains in the buffer, then commits; nothing is committed if the writer was
    // never ok.
    bool Commit() { return ok_ && out_.Write(chunk_) && out_.Commit(); }

private:
    void Spill() {
        out_.Write(chunk_);
        chunk_.clear();
    }

    static constexpr size_t kChunk = size_t{4} << 20;
    TAtomicFile out_;
    std::vector<std::string> tails_; // ",level,prize\r\n" per level
    std::string chunk_;
    bool ok_ = false;
};

} // namespace

bool TShotQuery::ExportQuery(const fs::path& file, std::string& message) const {
    if (Results.empty()) {
        message = kMsgShotEmptyList;
        return false;
    }
    TQueryFileWriter w(*this, file);
    // Writing stops once the writer fails, and Commit then reports the failure.
    for (size_t i = 0; i < Results.size() && w.Ok(); ++i)
        w.Row(Results[i].RowNo, Results[i].WinBet, Results[i].LevelIndex);
    if (!w.Commit()) {
        message = kMsgShotSaveFailed;
        return false;
    }
    message.clear();
    return true;
}

bool TShotQuery::ExportQueryOf(const TChipStream& store, const TBinChipF& query,
                               const fs::path& file, std::string& message) const {
    const auto levelOf = LevelOfHits();
    int64_t wins = 0;
    // The counts of the last Run decide what to write; with no winners in included levels no file
    // is made.
    for (const auto& m : Table) wins += m.Included ? m.WinCount : 0;
    if (wins == 0) {
        message = kMsgShotEmptyList;
        return false;
    }
    TQueryFileWriter w(*this, file);
    const uint8_t* base = store.Block().data() + kHeaderSize;
    auto winners = [this](size_t l) -> int64_t {
        return Table[l].Included ? Table[l].WinCount : 0;
    };
    // Level by level, records in order: the order of the result list. One
    // pass over the store writes a level and gathers the rows of the levels
    // after it while they are few, so a short file takes a single pass.
    constexpr int64_t kHeldRows = int64_t{1} << 19;
    const size_t levels = Table.size();
    for (size_t first = 0; first < levels && w.Ok();) {
        if (winners(first) == 0) {
            ++first;
            continue;
        }
        size_t end = first + 1;
        // Later levels join the pass while their rows total at most 2^19: with 10, 300000 and
        // 300000 winners after first, the first two are held (300,010 rows) and the third waits
        // for another pass.
        for (int64_t held = 0; end < levels && held + winners(end) <= kHeldRows; ++end)
            held += winners(end);
        // One text buffer per held level, filled during the pass and written after it.
        std::vector<std::string> later(end - first - 1);
        // Each pass rescans every record of the store, so a group of levels costs one pass.
        for (int32_t j = 0; j < store.RecordCount() && w.Ok(); ++j) {
            TBinChipF record;
            std::memcpy(record.data(), base + static_cast<size_t>(j) * kRecordSize, kRecordSize);
            TAChipFunc::ExpandBin(record, [&](const TBinChipF& bet) {
                const int32_t level = levelOf[static_cast<size_t>(TSupLotFunc::Hits(bet, query))];
                // Bets of levels outside [first, end) belong to another pass.
                if (level < 0 || static_cast<size_t>(level) < first ||
                    static_cast<size_t>(level) >= end)
                    return;
                // The group's first level goes straight to the writer; the others are formatted
                // into their buffers.
                if (static_cast<size_t>(level) == first)
                    w.Row(j + 1, bet, level);
                else
                    w.Format(later[static_cast<size_t>(level) - first - 1], j + 1, bet, level);
            });
        }
        // Held levels are written in level order after the pass, keeping the file in list order.
        for (const auto& rows : later) w.Rows(rows);
        first = end;
    }
    if (!w.Commit()) {
        message = kMsgShotSaveFailed;
        return false;
    }
    message.clear();
    return true;
}

bool TShotQuery::ExportBets(const fs::path& file, std::string& message) const {
    if (Results.empty()) {
        message = kMsgShotEmptyList;
        return false;
    }
    TChipStream bets;
    // Each result's single bet goes to a new store in list order, which is then saved as a result
    // file.
    for (const auto& r : Results) bets.AddBin(r.WinBet);
    if (!bets.SaveToResultFile(file)) {
        message = kMsgShotSaveFailed;
        return false;
    }
    message.clear();
    return true;
}

} // namespace velquor
