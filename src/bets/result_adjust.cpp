/*
 * Rewrites the records of a result in place over a 1-based record range. It can set one match to a
 * code or code set, swap a substring of each record's bracket text, or count the single codes 0, 1
 * and 3 per match and push them toward quotas. Each operation clamps its range with Bounds and
 * walks it through ForRange, so progress and cancelling behave alike. Changed records go back
 * through ReplaceBin, and the bet total is repaired afterwards, either by the summed change or,
 * after a compound replacement, by splitting the compounds.
 */
#include "bets/result_adjust.h"

#include <algorithm>
#include <bit>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/interaction.h"
#include "core/str_util.h"

namespace velquor {

namespace {

constexpr int kReplaceProgressEvery = 100;
constexpr int kCountProgressEvery = 500;
// A split that would give more single bets than a store may hold is refused
// before any record changes.
constexpr int64_t kMaxSplitRecords = 64 * 1024 * 1024;

constexpr std::string_view kMsgBadMatch = "对不起，请选择场次！";
constexpr std::string_view kMsgSplitTooLarge = "对不起，投注结果过大，无法分解复式！";
constexpr std::string_view kReplaceStatus = "进行场次替换";

// 0-based first and last record of a range; last < first when it holds none.
std::pair<int32_t, int32_t> Bounds(const TChipStream& store, TRecordRange range) {
    // Clamps the 1-based range to the store and shifts it to 0-based. With 10 records, First 0 and
    // Last INT32_MAX give {0, 9}, while First 5 and Last 3 give {4, 2}, which CountOf turns into
    // 0.
    return {std::max(range.First, 1) - 1, std::min(range.Last, store.RecordCount()) - 1};
}

int32_t CountOf(std::pair<int32_t, int32_t> b) {
    return std::max(b.second - b.first + 1, 0);
}

// Walks the records of a range, reporting every `every` records; false when
// the user cancelled.
template <class Visit>
bool ForRange(std::pair<int32_t, int32_t> b, TProgress* progress, int every, Visit&& visit) {
    // A cancel is seen only when done reaches a multiple of every, so records visited since the
    // previous report stay rewritten.
    if (progress) {
        progress->SetMax(CountOf(b));
        progress->SetPosition(0);
    }
    for (int32_t i = b.first; i <= b.second; ++i) {
        visit(i);
        const int32_t done = i - b.first + 1;
        if (progress && done % every == 0) {
            progress->SetPosition(done);
            if (progress->Cancelled()) return false;
        }
    }
    if (progress) progress->SetPosition(CountOf(b));
    return true;
}

// Records rewritten in place keep the store's totals right only while their
// bet counts stay; compound records can change them.
void CorrectTotal(TChipStream& store, int64_t delta) {
    if (delta == 0) return;
    // Resets the whole record set just to carry the new total, held to 0..INT32_MAX so the
    // narrowing cast cannot wrap.
    const int64_t total = std::clamp<int64_t>(store.TotalBets() + delta, 0, INT32_MAX);
    store.SetAll(store.GetAll(), static_cast<int32_t>(total));
}

bool IsReplaceChar(char c) {
    return c == '#' || c == '0' || c == '1' || c == '3';
}

// -1 for anything but one of the bits 1, 2, 4, 8: callers index a table of four.
int SingleCode(uint8_t bits) {
    // Bits 1, 2, 4 and 8 give 0 to 3. A compound such as 9, an empty 0, or a higher single bit
    // such as 16 gives -1.
    return std::popcount(bits) == 1 && bits <= 8 ? std::countr_zero(bits) : -1;
}

} // namespace

double TCodeFrequency::Percent(int match, int column) const {
    if (Records <= 0 || match < 0 || match >= kMatches || column < 0 || column > 2) return 0;
    return Counts[match][column] * 100.0 / Records;
}

int TCodeFrequency::WholePercent(int match, int column) const {
    if (Records <= 0 || match < 0 || match >= kMatches || column < 0 || column > 2) return 0;
    // Multiplies in 64 bits, then truncates: 7 of 9 records gives 77 here, against 77.78 from
    // Percent.
    return static_cast<int>(static_cast<int64_t>(Counts[match][column]) * 100 / Records);
}

std::string TResultAdjust::ReplaceItem(std::string_view ticked) {
    std::string item;
    // The scan order is fixed, so ticked "3#1" gives "13#" and then "(13#)".
    for (char symbol : {'0', '1', '2', '3', '#'})
        if (ticked.find(symbol) != std::string_view::npos) item += symbol;
    return item.size() > 1 ? "(" + item + ")" : item;
}

TOpResult TResultAdjust::ReplaceMatch(TChipStream& store, int match, std::string_view item,
                                      std::optional<char> condition, TRecordRange range,
                                      TProgress* progress) {
    if (match < 0 || match >= kMatches) return TOpResult::Refused(kMsgBadMatch);
    uint8_t bits = 0;
    int symbols = 0;
    // Brackets are skipped, so "3" and "(13)" both parse. '#' counts as a symbol but sets no bit,
    // so "(1#)" is compound with one bit.
    for (char c : item) {
        if (c == '(' || c == ')') continue;
        if (c == '2') return TOpResult::Refused(kMsgNoCode2);
        if (c == '#') {
            ++symbols;
        } else if (c >= '0' && c <= '3') {
            bits |= CharBit[c - '0'];
            ++symbols;
        } else {
            return TOpResult::Refused(kMsgNoReplaceItem);
        }
    }
    if (symbols == 0) return TOpResult::Refused(kMsgNoReplaceItem);
    if (condition && *condition != '0' && *condition != '1' && *condition != '3')
        return TOpResult::Refused(kMsgNoReplaceItem);
    const bool compound = symbols > 1;
    const auto b = Bounds(store, range);
    // Sizes the split as one record per bit for each record in range. For example, 1000 records
    // all in range with item "(013)" give 1000 + 1000 × 2 = 3000.
    if (compound && static_cast<int64_t>(store.RecordCount()) +
                            static_cast<int64_t>(CountOf(b)) * (std::popcount(bits) - 1) >
                        kMaxSplitRecords)
        return TOpResult::Refused(kMsgSplitTooLarge);

    if (progress) progress->ShowStatus(kReplaceStatus);
    const uint8_t wanted = condition ? CharBit[*condition - '0'] : 0;
    int64_t delta = 0;
    const bool finished = ForRange(b, progress, kReplaceProgressEvery, [&](int32_t i) {
        TBinChipF r = store.Record(i);
        // The match must equal the condition's bit exactly, so a compound at that match never
        // meets a condition.
        if (condition && r[match] != wanted) return;
        const int64_t before = TAChipFunc::BinCount(r);
        r[match] = bits;
        delta += TAChipFunc::BinCount(r) - before;
        store.ReplaceBin(i, r);
    });
    // Also runs after a cancel, so records rewritten so far are still split; delta goes unused on
    // this path.
    if (compound) {
        // Every record may now be a compound; splitting recounts the totals.
        store.SetAll(store.GetAll(), -1);
        store.ExpandCompounds(nullptr);
    } else {
        CorrectTotal(store, delta);
    }
    return finished ? TOpResult::Done() : TOpResult::Cancelled();
}

TOpResult TResultAdjust::ReplaceSubstring(TChipStream& store, std::string_view search,
                                          std::string_view replacement, TRecordRange range,
                                          TProgress* progress) {
    const std::string from = Trim(search), to = Trim(replacement);
    if (from.empty()) return TOpResult::Refused(kMsgSearchEmpty);
    if (from.size() != to.size()) return TOpResult::Refused(kMsgLengthDiffers);
    if (!std::all_of(from.begin(), from.end(), IsReplaceChar) ||
        !std::all_of(to.begin(), to.end(), IsReplaceChar))
        return TOpResult::Refused(kMsgBadReplaceChars);

    if (progress) progress->ShowStatus(kReplaceStatus);
    int64_t delta = 0;
    const bool finished =
        ForRange(Bounds(store, range), progress, kReplaceProgressEvery, [&](int32_t i) {
            const TBinChipF r = store.Record(i);
            std::string text = TAChipFunc::BinToGroupText(r);
            bool changed = false;
            // The search resumes after the inserted text, so replacements never overlap or get
            // rescanned. For example, "111" with from "11" and to "33" becomes "331", and the
            // search from index 2 finds nothing. The equal lengths keep at + to.size() aligned.
            for (size_t at = text.find(from); at != std::string::npos;
                 at = text.find(from, at + to.size())) {
                text.replace(at, from.size(), to);
                changed = true;
            }
            if (!changed) return;
            const TBinChipF updated = TAChipFunc::TextToBin(text);
            delta += TAChipFunc::BinCount(updated) - TAChipFunc::BinCount(r);
            store.ReplaceBin(i, updated);
        });
    CorrectTotal(store, delta);
    return finished ? TOpResult::Done() : TOpResult::Cancelled();
}

std::optional<TCodeFrequency> TResultAdjust::Frequency(const TChipStream& store, TRecordRange range,
                                                       TProgress* progress) {
    const auto b = Bounds(store, range);
    TCodeFrequency f;
    f.Records = CountOf(b);
    if (progress) progress->ShowStatus("进行号码频率统计");
    const bool finished = ForRange(b, progress, kCountProgressEvery, [&](int32_t i) {
        const TBinChipF r = store.Record(i);
        for (int m = 0; m < kMatches; ++m) {
            // Bytes 1, 2 and 8 land in columns 0, 1 and 2, which are codes 0, 1 and 3. Compounds
            // land in no column, yet Records counts them, so a match's three percentages can sum
            // below 100.
            switch (r[m]) {
            case 1:
                ++f.Counts[m][0];
                break;
            case 2:
                ++f.Counts[m][1];
                break;
            case 8:
                ++f.Counts[m][2];
                break;
            default:
                break;
            }
        }
    });
    if (!finished) return std::nullopt;
    return f;
}

TOpResult TResultAdjust::AdjustFrequency(TChipStream& store, int match,
                                         const std::array<int, 4>& percent, TRecordRange range,
                                         TProgress* progress) {
    if (match < 0 || match >= kMatches) return TOpResult::Refused(kMsgBadMatch);
    for (int p : percent)
        if (p < 0 || p > 100) return TOpResult::Refused(kMsgBadPercent);
    const auto b = Bounds(store, range);
    const int64_t records = CountOf(b);
    std::array<int64_t, 4> quota{};
    // Quotas truncate, and code 2 keeps 0. With 10 records and 33, 33 and 34 percent for codes 0,
    // 1 and 3, each quota is 3. The first nine records spend all quotas, and the tenth stays as it
    // is.
    for (int c : {0, 1, 3}) quota[c] = records * percent[c] / 100;

    if (progress) progress->ShowStatus("进行号码频率调整");
    int64_t delta = 0;
    const bool finished = ForRange(b, progress, kReplaceProgressEvery, [&](int32_t i) {
        TBinChipF r = store.Record(i);
        // Records are served in order, so a record already holding code 0 is rewritten once
        // earlier records have spent quota 0. A compound gives -1 here and always takes a new code
        // while quota lasts.
        const int code = SingleCode(r[match]);
        if (code >= 0 && quota[code] > 0) {
            --quota[code];
            return;
        }
        // quota[2] is never set, so the first of codes 3, 1 and 0 with quota left wins.
        for (int c : {3, 2, 1, 0}) {
            if (quota[c] <= 0) continue;
            --quota[c];
            const int64_t before = TAChipFunc::BinCount(r);
            r[match] = CodeBit[c];
            delta += TAChipFunc::BinCount(r) - before;
            store.ReplaceBin(i, r);
            return;
        }
    });
    CorrectTotal(store, delta);
    return finished ? TOpResult::Done() : TOpResult::Cancelled();
}

void TResultAdjust::LossPercentChanged(std::array<int, 4>& percent) {
    percent[1] = std::clamp(100 - percent[0], 0, 100);
}

void TResultAdjust::DrawPercentChanged(std::array<int, 4>& percent) {
    // For example, 30 and 50 give code 3 the value 20, while 60 and 50 hold the negative rest at
    // 0.
    percent[3] = std::clamp(100 - percent[0] - percent[1], 0, 100);
}

} // namespace velquor
