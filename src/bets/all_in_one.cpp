#include "bets/all_in_one.h"

#include <algorithm>

#include "bets/bet_index.h"
#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/interaction.h"
#include "core/lot_chip.h"
#include "core/text_codec.h"

namespace velquor {

namespace {

constexpr int kProgressEvery = 500;

} // namespace

std::string TAllInOne::SourceText(size_t line) const {
    return line < sources_.size() ? TAChipFunc::BinToGroupText(sources_[line]) : std::string();
}

bool TAllInOne::AddFile(const std::filesystem::path& file, std::string& message) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        message = std::string(kMsgFileMissing) + file.string();
        return false;
    }
    TChipStream scratch;
    if (scratch.LoadFromResultFile(file) < 0) {
        message = scratch.LastError();
        return false;
    }
    const TArrBinChipF records = scratch.GetAll();
    sources_.insert(sources_.end(), records.begin(), records.end());
    return true;
}

TOpResult TAllInOne::AddCurrent(const TChipStream& current) {
    if (current.RecordCount() == 0) return TOpResult::Refused(kMsgCurrentEmpty);
    const TArrBinChipF records = current.GetAll();
    sources_.insert(sources_.end(), records.begin(), records.end());
    return TOpResult::Done();
}

void TAllInOne::AddText(std::string_view text) {
    sources_.push_back(TAChipFunc::TextToBin(text));
}

bool TAllInOne::SaveSources(const std::filesystem::path& file) const {
    std::vector<std::string> lines;
    lines.reserve(sources_.size());
    for (const auto& r : sources_) lines.push_back(TAChipFunc::BinToGroupText(r));
    return SaveFileAtomic(file, JoinLinesCrLf(lines)); // bet texts are ASCII, so already GBK
}

TOpResult TAllInOne::Merge(TProgress* progress) {
    std::vector<TMergedBet> merged;
    TOpResult r = Count(progress, merged);
    if (r.Ok()) merged_.swap(merged);
    return r;
}

TOpResult TAllInOne::Count(TProgress* progress, std::vector<TMergedBet>& merged) const {
    if (sources_.size() < 2) return TOpResult::Notice(kMsgMergeTooFew);
    if (progress) {
        progress->SetInfo("正在进行合并投注，请稍等 ...");
        progress->SetMax(static_cast<int64_t>(sources_.size()));
        progress->SetPosition(0);
    }
    TLotIntChip counts;
    int64_t distinct = 0;
    for (size_t line = 0; line < sources_.size(); ++line) {
        TAChipFunc::ExpandBin(sources_[line], [&](const TBinChipF& single) {
            const int32_t index = SingleBinIndex(single);
            if (index < 0) return;
            if (!counts.Contains(index)) ++distinct;
            counts.Include(index);
        });
        if (progress && (line + 1) % kProgressEvery == 0) {
            progress->SetPosition(static_cast<int64_t>(line) + 1);
            if (progress->Cancelled()) return TOpResult::Cancelled();
        }
    }
    merged.clear();
    merged.reserve(static_cast<size_t>(distinct));
    for (int32_t i = 0; i < kSpaceSize && static_cast<int64_t>(merged.size()) < distinct; ++i)
        if (const int32_t n = counts.Count(i); n > 0) merged.push_back({i, n});
    if (progress) progress->SetPosition(static_cast<int64_t>(sources_.size()));
    return TOpResult::Done();
}

void TAllInOne::SortMerged(TSortKey key, bool descending) {
    if (key == TSortKey::Bet) {
        std::sort(merged_.begin(), merged_.end(), [descending](const auto& a, const auto& b) {
            return descending ? a.Index > b.Index : a.Index < b.Index;
        });
        return;
    }
    // Equal counts stay in bet order.
    std::sort(merged_.begin(), merged_.end(), [descending](const auto& a, const auto& b) {
        if (a.Count != b.Count) return descending ? a.Count > b.Count : a.Count < b.Count;
        return a.Index < b.Index;
    });
}

TOpResult TAllInOne::ReturnTo(TChipStream& store, int32_t min, int32_t max) const {
    TArrBinChipF records;
    for (const auto& bet : merged_)
        if (bet.Count >= min && bet.Count <= max) records.push_back(IndexBin(bet.Index));
    if (records.empty()) return TOpResult::Refused(kMsgMergedEmpty);
    store.SetAll(records, static_cast<int32_t>(records.size()));
    return TOpResult::Done();
}

} // namespace velquor
