/*
 * Thins the current result in two ways, and both end by replacing the store with the kept records
 * through Finish. Random first fixes a target count, either from an amount of money or from a
 * seeded draw. It then expands the compounds, keeps records at odd, even, evenly spaced or all
 * positions, and trims any surplus. Custom keeps the records whose number or bet count lies in
 * [From, To], and finds the new total by taking the dropped bets off the old one. Both poll the
 * progress object every kProgressEvery records and return Cancelled before Finish when the user
 * stops, so the store is then not replaced.
 */
#include "bets/rand_select.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/interaction.h"
#include "core/lot_func.h"

namespace velquor {

namespace {

constexpr int kProgressEvery = 500;
constexpr std::string_view kStatus = "进行自由选注";

uint32_t ClockSeed() {
    // Truncated to 32 bits, and used only when the options give a zero seed.
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Replaces the store by the kept records, none at all included, and reports
// the change; undo brings the old result back.
TOpResult Finish(TChipStream& store, const TArrBinChipF& kept, int64_t total, int64_t before) {
    // The total is clamped to 0..INT32_MAX to fit the 32-bit count that SetAll takes.
    store.SetAll(kept, static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX)));
    return TOpResult::Done(TRandSelect::DoneMessage(before, store.TotalBets()));
}

// Polls the user every kProgressEvery steps; false when cancelled.
bool Step(TProgress* progress, int64_t done) {
    // Only counts that are multiples of kProgressEvery reach the progress object, such as 500 and
    // 1000.
    if (!progress || done % kProgressEvery != 0) return true;
    progress->SetPosition(done);
    return !progress->Cancelled();
}

} // namespace

std::optional<int64_t> TRandSelect::ParseBox(std::string_view text) {
    // More than 18 digits is refused, so v * 10 + digit cannot overflow int64; an empty text
    // parses as 0.
    if (text.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string TRandSelect::DoneMessage(int64_t before, int64_t after) {
    return "自由选注处理完成！\r\n\r\n处理前注数：" + std::to_string(before) + " 注\r\n" +
           "处理后注数：" + std::to_string(after) + " 注\r\n\r\n" +
           "自由选注后的投注结果将无法保证中奖，请谨慎使用！";
}

TOpResult TRandSelect::Random(TChipStream& store, const TRandSelectOptions& o,
                              TProgress* progress) {
    // The amount is checked first, so an amount that is too small is reported even when the result
    // is empty.
    if (o.LimitAmount && o.Amount < kYuanPerBet) return TOpResult::Refused(kMsgBadAmount);
    if (!store.HasBets()) return TOpResult::Refused(kMsgResultEmpty);
    const int64_t before = store.TotalBets();
    const uint32_t seed = o.Seed != 0 ? o.Seed : ClockSeed();
    int64_t target;
    if (o.LimitAmount) {
        // Integer division drops any part of an amount that does not make up a whole bet.
        target = o.Amount / kYuanPerBet;
    } else {
        std::mt19937 rng(seed);
        // HasBets passed, so before − 1 is at least 0 and the range is valid.
        target = std::uniform_int_distribution<int64_t>(0, before - 1)(rng);
    }
    // Without a limit the draw may be 0: there is then nothing to keep, and
    // the uniform range would have no step.
    if (target <= 0) return TOpResult::Notice(kMsgNothingSelected);
    if (!store.ExpandCompounds(nullptr)) return TOpResult::Refused(store.LastError());
    const int64_t records = store.RecordCount();
    if (records == 0) return TOpResult::Refused(kMsgResultEmpty);

    if (progress) {
        progress->ShowStatus(kStatus);
        progress->SetMax(records);
        progress->SetPosition(0);
    }
    const TArrBinChipF all = store.GetAll();
    TArrBinChipF kept;
    const int64_t step =
        o.Range == TRandRange::Uniform ? std::max<int64_t>(records / target, 1) : 1;
    for (int64_t i = 0; i < records; ++i) {
        // Record numbers count from 1: index 0 is record 1, an odd one.
        const bool keep = o.Range == TRandRange::Odd       ? i % 2 == 0
                          : o.Range == TRandRange::Even    ? i % 2 == 1
                          : o.Range == TRandRange::Uniform ? i % step == 0
                                                           : true;
        if (keep) kept.push_back(all[i]);
        if (!Step(progress, i + 1)) return TOpResult::Cancelled();
    }
    if (static_cast<int64_t>(kept.size()) > target) {
        // Uniform is cut from the end so its spacing stays. The other ranges are shuffled with the
        // same seed first, so the cut removes records at random.
        if (o.Range != TRandRange::Uniform) TLotFuncBase::ShuffleBins(kept, seed);
        kept.resize(static_cast<size_t>(target));
    }
    if (progress) progress->SetPosition(records);
    return Finish(store, kept, static_cast<int64_t>(kept.size()), before);
}

TOpResult TRandSelect::Custom(TChipStream& store, const TCustomSelectOptions& o,
                              TProgress* progress) {
    if (o.From < 0 || o.To < 0 || o.From > o.To) return TOpResult::Refused(kMsgBadSelectParams);
    if (!store.HasBets()) return TOpResult::Refused(kMsgResultEmpty);
    const int64_t before = store.TotalBets();
    if (progress) {
        progress->ShowStatus(kStatus);
        progress->SetMax(store.RecordCount());
        progress->SetPosition(0);
    }
    const TArrBinChipF all = store.GetAll();
    TArrBinChipF kept;
    int64_t dropped = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const int64_t bets = TAChipFunc::BinCount(all[i]);
        // ByNumber keys on the 1-based record number, and the other mode keys on the record's bet
        // count.
        const int64_t key = o.Mode == TCustomMode::ByNumber ? static_cast<int64_t>(i) + 1 : bets;
        if (key >= o.From && key <= o.To)
            kept.push_back(all[i]);
        else
            dropped += bets;
        if (!Step(progress, static_cast<int64_t>(i) + 1)) return TOpResult::Cancelled();
    }
    if (progress) progress->SetPosition(store.RecordCount());
    // The new total is the old one less the bets of the dropped records: 100 bets with 30 dropped
    // give 70.
    return Finish(store, kept, before - dropped, before);
}

} // namespace velquor
