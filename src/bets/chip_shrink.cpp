// The shrink modes of generation and the shrinks of an existing result.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "bets/bet_index.h"
#include "bets/chip.h"
#include "bets/chip_stream.h"
#include "bets/matrix_shrink.h"
#include "bets/shrink_kinds.h"
#include "core/a_chip_func.h"
#include "core/interaction.h"
#include "core/lot_chip.h"
#include "core/lot_func.h"
#include "core/str_util.h"

namespace velquor {

namespace {

constexpr int kRoundsEvery = 200;
constexpr int kPollEvery = 500;
constexpr int kBetsEvery = 200;

// Counts a greedy round and shows every kRoundsEvery-th; false once cancelled.
bool CountRound(int64_t& rounds, TProgress* progress) {
    ++rounds;
    if (!progress || rounds % kRoundsEvery != 0) return true;
    progress->SetPosition(rounds);
    return !progress->Cancelled();
}

// The records as single bets, compounds expanded in place of their record.
TArrBinChipF SingleBets(const TChipStream& store) {
    TArrBinChipF records = store.GetAll();
    if (store.CompoundCount() == 0 &&
        std::all_of(records.begin(), records.end(),
                    [](const TBinChipF& r) { return TAChipFunc::BinCount(r) == 1; }))
        return records;
    TArrBinChipF singles;
    singles.reserve(static_cast<size_t>(std::max(store.TotalBets(), 0)));
    for (const auto& r : records) TAChipFunc::ExpandBin(r, singles);
    return singles;
}

// Single bets two bits a match (codes 0, 1, 3 as 0, 1, 2), so that the misses
// of two bets are a bit count; nothing when a record is no single bet.
std::optional<std::vector<uint32_t>> PackSingles(const TArrBinChipF& bets) {
    std::vector<uint32_t> out(bets.size());
    for (size_t j = 0; j < bets.size(); ++j) {
        uint32_t code = 0;
        for (int i = 0; i < kMatches; ++i) {
            const uint8_t b = bets[j][i];
            const uint32_t v = b == 1 ? 0 : b == 2 ? 1 : b == 8 ? 2 : 3;
            if (v == 3) return std::nullopt;
            code |= v << (2 * i);
        }
        out[j] = code;
    }
    return out;
}

inline int PackedMisses(uint32_t a, uint32_t b) {
    const uint32_t x = a ^ b;
    return std::popcount((x | x >> 1) & 0x05555555u);
}

// How many bets lie within `level` misses of one bet: the probes of its neighbourhood.
int64_t NeighbourCount(int level) {
    int64_t count = 0, term = 1;
    for (int i = 0; i <= level && i <= kMatches; ++i) {
        count += term;
        term = term * 2 * (kMatches - i) / (i + 1);
    }
    return count;
}
// Rows compared in order against one probe of a table of bets by index.
constexpr int64_t kRowsPerProbe = 4;

// The greedy covering on the bets: kept[i] set for the centres. Bets removed
// or made centres leave the array scanned, so later rounds pass over the bets
// still open only; the order of the scan, and so every choice, stays that of
// the bets. False when cancelled.
template <class Bet, class Distance>
bool GreedyCentres(const std::vector<Bet>& bets, int tolerance, TProgress* progress,
                   std::vector<uint8_t>& kept, Distance misses) {
    struct Open {
        Bet bet;
        uint32_t at;
    };
    const size_t n = bets.size();
    kept.assign(n, 0);
    std::vector<Open> open(n);
    for (size_t i = 0; i < n; ++i) open[i] = {bets[i], static_cast<uint32_t>(i)};
    size_t count = n;
    constexpr size_t kNone = SIZE_MAX;
    size_t centreAt = 0; // where the centre still stands in `open`
    Bet centre = bets[0];
    int threshold = kMatches;
    int64_t rounds = 0;
    // At least one round: with a tolerance above 14 the first centre takes every bet.
    do {
        if (centreAt != kNone) kept[open[centreAt].at] = 1;
        bool found = false;
        size_t next = 0, out = 0;
        for (size_t from = 0; from < count; from += kPollEvery) {
            if (progress && progress->Cancelled()) return false;
            const size_t to = std::min(count, from + kPollEvery);
            for (size_t k = from; k < to; ++k) {
                if (k == centreAt) continue;
                const int d = misses(centre, open[k].bet);
                if (d <= tolerance) continue;
                if (d > threshold) {
                    next = out;
                    found = true;
                }
                open[out++] = open[k];
            }
        }
        count = out;
        if (found) {
            centreAt = next;
            centre = open[next].bet;
        } else {
            centreAt = kNone;
            --threshold;
        }
        if (!CountRound(rounds, progress)) return false;
    } while (threshold >= tolerance);
    for (size_t k = 0; k < count; ++k) kept[open[k].at] = 1;
    return true;
}

// The bet index of a packed single bet.
int32_t PackedIndex(uint32_t bet) {
    int32_t index = 0;
    for (int i = 0; i < kMatches; ++i)
        index += static_cast<int32_t>((bet >> (2 * i)) & 3u) * IndexWeight[i];
    return index;
}

// Calls visit(index) once for every bet index within `level` misses of the packed bet.
template <class Visit> void ForNeighbours(uint32_t bet, int level, Visit&& visit) {
    std::array<int, kMatches> digit{};
    for (int i = 0; i < kMatches; ++i) digit[i] = static_cast<int>((bet >> (2 * i)) & 3u);
    const auto near = [&](auto& self, int32_t index, int from, int left) -> void {
        visit(index);
        if (left == 0) return;
        for (int i = from; i < kMatches; ++i)
            for (int v = 1; v <= 2; ++v) {
                const int to = (digit[i] + v) % 3;
                self(self, index + (to - digit[i]) * IndexWeight[i], i + 1, left - 1);
            }
    };
    near(near, PackedIndex(bet), 0, level);
}

// The first bet of every bet index among a set of bets, in a table sized to the bets rather
// than to the whole bet space, which would cost more to clear than a shrink of a few bets
// takes.
class TFirstByIndex {
public:
    explicit TFirstByIndex(size_t count) {
        int bits = 4;
        while ((size_t{1} << bits) < 2 * count) ++bits;
        shift_ = 32 - bits;
        slots_.assign(size_t{1} << bits, {-1, -1});
    }
    // The first set for the index, or -1.
    int32_t Find(int32_t index) const {
        for (size_t s = Home(index);; s = (s + 1) & (slots_.size() - 1)) {
            if (slots_[s].key == index) return slots_[s].value;
            if (slots_[s].key < 0) return -1;
        }
    }
    // The first of the index becomes `value`; the one it was, or -1.
    int32_t Replace(int32_t index, int32_t value) {
        size_t s = Home(index);
        while (slots_[s].key >= 0 && slots_[s].key != index) s = (s + 1) & (slots_.size() - 1);
        const int32_t was = slots_[s].key == index ? slots_[s].value : -1;
        slots_[s] = {index, value};
        return was;
    }

private:
    size_t Home(int32_t index) const {
        return (static_cast<uint32_t>(index) * 0x9E3779B1u) >> shift_;
    }
    struct TSlot {
        int32_t key, value;
    };
    std::vector<TSlot> slots_;
    int shift_ = 0;
};

// The greedy covering on packed single bets, kept[i] set for the centres. The bets still open
// (neither removed nor centres) are a list in their order. While the centre's neighbourhood is
// small against that list, the bets within the tolerance are found by index and dropped, and
// the next centre, the last open bet beyond the threshold, by walking the list from its end;
// otherwise one pass over the list does both, as the plain scan does. Either way every choice
// is that of the plain scan. False when cancelled.
bool GreedyCentresPacked(const std::vector<uint32_t>& bets, int tolerance, TProgress* progress,
                         std::vector<uint8_t>& kept) {
    const auto n = static_cast<int32_t>(bets.size());
    kept.assign(bets.size(), 0);
    // A ring through the open bets, n its end.
    std::vector<int32_t> next(bets.size() + 1), prev(bets.size() + 1);
    for (int32_t i = 0; i <= n; ++i) {
        next[i] = i == n ? 0 : i + 1;
        prev[i] = i == 0 ? n : i - 1;
    }
    std::vector<uint8_t> open(bets.size(), 1);
    int64_t openCount = n;
    const auto drop = [&](int32_t i) {
        open[i] = 0;
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
        --openCount;
    };
    const int64_t probeCost = kRowsPerProbe * NeighbourCount(tolerance);
    // The bets by index, those of one index chained in their order.
    std::optional<TFirstByIndex> firstAt;
    std::vector<int32_t> sameNext;
    if (probeCost < openCount) {
        firstAt.emplace(bets.size());
        sameNext.assign(bets.size(), -1);
        for (int32_t i = n; i-- > 0;) sameNext[i] = firstAt->Replace(PackedIndex(bets[i]), i);
    }
    int countdown = kPollEvery;
    const auto poll = [&] {
        if (--countdown > 0) return false;
        countdown = kPollEvery;
        return progress && progress->Cancelled();
    };
    int32_t c = 0;
    bool newCentre = true;
    int threshold = kMatches;
    int64_t rounds = 0;
    // At least one round: with a tolerance above 14 the first centre takes every bet.
    do {
        if (newCentre) {
            kept[c] = 1;
            drop(c);
        }
        const uint32_t centre = bets[c];
        int32_t found = -1;
        if (firstAt && probeCost < openCount) {
            ForNeighbours(centre, tolerance, [&](int32_t index) {
                for (int32_t i = firstAt->Find(index); i >= 0; i = sameNext[i])
                    if (open[i]) drop(i);
            });
            for (int32_t i = prev[n]; i != n; i = prev[i]) {
                if (poll()) return false;
                if (PackedMisses(centre, bets[i]) > threshold) {
                    found = i;
                    break;
                }
            }
        } else {
            for (int32_t i = next[n]; i != n;) {
                if (poll()) return false;
                const int32_t after = next[i];
                const int d = PackedMisses(centre, bets[i]);
                if (d <= tolerance)
                    drop(i);
                else if (d > threshold)
                    found = i;
                i = after;
            }
        }
        newCentre = found >= 0;
        if (newCentre)
            c = found;
        else
            --threshold;
        if (!CountRound(rounds, progress)) return false;
    } while (threshold >= tolerance);
    for (int32_t i = next[n]; i != n; i = next[i]) kept[i] = 1;
    return true;
}

bool AllSingle(const TChipStream& store) {
    for (int32_t i = 0; i < store.RecordCount(); ++i)
        if (TAChipFunc::BinCount(store.Record(i)) != 1) return false;
    return true;
}

// Writes the records as the whole result, all of them single bets.
void StoreSingles(TChipStream& store, const TArrBinChipF& records) {
    store.SetAll(records, static_cast<int32_t>(records.size()));
    store.SetTotals(store.RecordCount(), 0);
}

} // namespace

int64_t TChip::RunShrink() {
    const int level = ShrinkLevelOf(Setting);
    return MatrixShrink(Compound, store_, level, KeepMask, matrixFolder_, Message);
}

int64_t TChip::ShrinkUnion(std::string_view compound, int level, TChipStream& out) {
    TChip chip(out, db_, nullptr);
    chip.SetMatrixFolder(matrixFolder_);
    chip.Compound = std::string(compound);
    chip.Mode = std::string(kModeShrink);
    chip.Setting = std::string(ShrinkLevelText(level));
    chip.KeepMask = std::string(kDefaultKeepMask);
    const int64_t n = chip.Execute();
    if (n <= 0) {
        Message = chip.Message;
        return -1;
    }
    out.ExpandCompounds();
    return n;
}

int64_t TChip::ShrinkResult(int kind) {
    Message.clear();
    if (progress_) progress_->ShowStatus(kShrinkStep);
    if (IsGreedyShrinkKind(kind)) return GreedyShrink(kind);
    if (kind == kShrinkNearest) return AllSingle(store_) ? NearestShrink() : CoveringShrink(1);
    if (IsMatrixShrinkKind(kind)) return CoveringShrink(ShrinkKindLevel(kind));
    return 0;
}

int64_t TChip::GreedyShrink(int tolerance) {
    const TArrBinChipF bets = SingleBets(store_);
    const size_t n = bets.size();
    if (n == 0) return 0;
    if (progress_) {
        progress_->SetInfo("正在处理投注结果，请稍等 ...");
        progress_->SetMax(std::llround(static_cast<double>(n) / 3));
    }
    std::vector<uint8_t> kept;
    const auto packed = PackSingles(bets);
    const bool done = packed ? GreedyCentresPacked(*packed, tolerance, progress_, kept)
                             : GreedyCentres(bets, tolerance, progress_, kept,
                                             [](const TBinChipF& a, const TBinChipF& b) {
                                                 return TLotFunc::Misses(a, b);
                                             });
    if (!done) return -1;
    if (progress_) progress_->ShowStatus("保存投注结果");
    TArrBinChipF out;
    for (size_t i = 0; i < n; ++i)
        if (kept[i]) out.push_back(bets[i]);
    StoreSingles(store_, out);
    return store_.RecordCount();
}

int64_t TChip::CoveringShrink(int level) {
    if (progress_) progress_->SetInfo("正在准备缩水处理 ...");
    const std::string all = store_.UnionAll();
    const TArrBinChipF bets = SingleBets(store_);
    if (bets.empty()) return 0;
    TChipStream matrix;
    // Without a matrix the result is left as it was, the reason said.
    if (ShrinkUnion(all, level, matrix) < 0) return -1;
    const TArrBinChipF rows = matrix.GetAll();
    store_.ClearAll();
    if (progress_) progress_->SetInfo("正在进行缩水处理 ...");
    // Every bet is claimed by the first row within the level, so the rows kept are the first
    // rows near some bet. With single rows and bets that row is found either by looking up the
    // bet's neighbourhood in a table of rows by bet index, or by comparing the bet with the rows
    // in order, whichever compares less: a probe into the table costs about as much as a few
    // rows compared in order.
    std::vector<int32_t> rowIndex(rows.size());
    bool singleRows = level >= 1 && level <= 3;
    for (size_t mi = 0; mi < rows.size() && singleRows; ++mi) {
        rowIndex[mi] = SingleBinIndex(rows[mi]);
        singleRows = rowIndex[mi] >= 0;
    }
    const auto packedBets = singleRows ? PackSingles(bets) : std::nullopt;
    size_t uncovered = 0;
    bool cancelled = false;
    if (packedBets && static_cast<int64_t>(rows.size()) <= kRowsPerProbe * NeighbourCount(level)) {
        const auto packedRows = PackSingles(rows);
        std::vector<uint8_t> keep(rows.size(), 0);
        if (progress_) progress_->SetMax(static_cast<int64_t>(bets.size()));
        for (size_t j = 0; j < bets.size(); ++j) {
            if (progress_ && j % kBetsEvery == 0) {
                progress_->SetPosition(static_cast<int64_t>(j));
                if (progress_->Cancelled()) {
                    cancelled = true;
                    break;
                }
            }
            const uint32_t b = (*packedBets)[j];
            size_t mi = 0;
            while (mi < rows.size() && PackedMisses((*packedRows)[mi], b) > level) ++mi;
            if (mi == rows.size())
                ++uncovered;
            else
                keep[mi] = 1;
        }
        for (size_t mi = 0; mi < rows.size() && !cancelled; ++mi)
            if (keep[mi]) store_.AddBin(rows[mi]);
    } else if (packedBets) {
        TFirstByIndex first(rows.size());
        for (size_t mi = rows.size(); mi-- > 0;)
            first.Replace(rowIndex[mi], static_cast<int32_t>(mi));
        std::vector<uint8_t> keep(rows.size(), 0);
        if (progress_) progress_->SetMax(static_cast<int64_t>(bets.size()));
        std::array<int, kMatches> digit{};
        int32_t best = INT32_MAX;
        // The smallest row index among the bets that differ from `index` in at most `left`
        // positions from `from` on.
        const auto near = [&](auto& self, int32_t index, int from, int left) -> void {
            const int32_t row = first.Find(index);
            if (row >= 0) best = std::min(best, row);
            if (left == 0) return;
            for (int i = from; i < kMatches; ++i)
                for (int v = 1; v <= 2; ++v) {
                    const int to = (digit[i] + v) % 3;
                    self(self, index + (to - digit[i]) * IndexWeight[i], i + 1, left - 1);
                }
        };
        for (size_t j = 0; j < bets.size(); ++j) {
            if (progress_ && j % kBetsEvery == 0) {
                progress_->SetPosition(static_cast<int64_t>(j));
                if (progress_->Cancelled()) {
                    cancelled = true;
                    break;
                }
            }
            const int32_t index = SingleBinIndex(bets[j]);
            for (int i = 0; i < kMatches; ++i) digit[i] = index / IndexWeight[i] % 3;
            best = INT32_MAX;
            near(near, index, 0, level);
            if (best == INT32_MAX)
                ++uncovered;
            else
                keep[best] = 1;
        }
        for (size_t mi = 0; mi < rows.size() && !cancelled; ++mi)
            if (keep[mi]) store_.AddBin(rows[mi]);
    } else {
        std::vector<uint8_t> covered(bets.size(), 0);
        uncovered = bets.size();
        if (progress_) progress_->SetMax(static_cast<int64_t>(rows.size()));
        for (size_t mi = 0; mi < rows.size(); ++mi) {
            if (progress_ && mi % kBetsEvery == 0) {
                progress_->SetPosition(static_cast<int64_t>(mi));
                if (progress_->Cancelled()) {
                    cancelled = true;
                    break;
                }
            }
            const TBinChipF& m = rows[mi];
            bool used = false;
            for (size_t j = bets.size(); j-- > 0;) {
                if (covered[j]) continue;
                const bool near = level == 1 ? TLotFunc::WithinOne(bets[j], m)
                                             : TLotFunc::MissesUpTo(bets[j], m, level) <= level;
                if (near) {
                    used = true;
                    covered[j] = 1;
                    --uncovered;
                }
            }
            if (used) store_.AddBin(m);
        }
    }
    store_.SetTotals(store_.RecordCount(), 0);
    if (cancelled) return -1;
    if (uncovered > 0) Message = kMsgShrinkFailed;
    return store_.RecordCount();
}

int64_t TChip::NearestShrink() {
    if (progress_) progress_->SetInfo("正在准备缩水处理 ...");
    const std::string all = store_.UnionAll();
    const TArrBinChipF bets = store_.GetAll();
    if (bets.empty()) return 0;
    TChipStream matrix;
    if (ShrinkUnion(all, 1, matrix) < 0) return -1;
    TLotIntChip counts;
    std::vector<int32_t> matrixIndexes;
    for (const auto& m : matrix.GetAll()) {
        const int32_t index = SingleBinIndex(m);
        if (index < 0 || counts.Contains(index)) continue;
        counts.Include(index);
        matrixIndexes.push_back(index);
    }
    std::sort(matrixIndexes.begin(), matrixIndexes.end());
    store_.ClearAll();
    if (progress_) {
        progress_->SetInfo("正在进行缩水处理 ...");
        progress_->SetMax(static_cast<int64_t>(bets.size()));
    }
    static constexpr uint8_t kCodeOrder[] = {1, 2, 8}; // codes 0, 1, 3
    bool failed = false;
    for (size_t i = 0; i < bets.size() && !failed; ++i) {
        if (progress_ && i % kBetsEvery == 0) {
            progress_->SetPosition(static_cast<int64_t>(i));
            if (progress_->Cancelled()) {
                store_.SetTotals(0, 0);
                return -1;
            }
        }
        const TBinChipF& b = bets[i];
        // The bet itself first: matrices may hold rows one position apart, and
        // a bet that is a row must not be moved to its neighbour.
        const int32_t own = SingleBinIndex(b);
        bool found = own >= 0 && counts.Contains(own);
        if (found) counts.Include(own);
        for (int pos = 0; pos < kMatches && !found; ++pos)
            for (uint8_t bit : kCodeOrder) {
                if (bit == b[pos]) continue;
                TBinChipF v = b;
                v[pos] = bit;
                const int32_t index = SingleBinIndex(v);
                if (index >= 0 && counts.Contains(index)) {
                    counts.Include(index);
                    found = true;
                    break;
                }
            }
        failed = !found;
    }
    if (failed) {
        Message = kMsgShrinkFailed;
    } else {
        for (int32_t index : matrixIndexes)
            if (counts.AtLeast(index, 2)) store_.AddBin(IndexBin(index));
    }
    store_.SetTotals(store_.RecordCount(), 0);
    return store_.RecordCount();
}

} // namespace velquor
