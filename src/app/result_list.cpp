#include "app/result_list.h"

#include <algorithm>
#include <charconv>

#include "bets/chip_stream.h"
#include "bets/un_do_list.h"
#include "core/str_util.h"

namespace velquor {

std::optional<int32_t> TResultList::TargetPage(std::string_view pageText, int delta,
                                               int32_t pageCount) {
    const std::string_view text = TrimView(pageText);
    int32_t page = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), page);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    int64_t target = static_cast<int64_t>(page) + delta;
    if (target <= 0) target = 1;
    if (target > pageCount) target = pageCount;
    return static_cast<int32_t>(std::max<int64_t>(target, 0));
}

std::pair<std::string, std::string> TResultList::SplitRow(std::string_view row) {
    const size_t eq = row.find('=');
    if (eq == std::string_view::npos) return {std::string(), std::string(TrimView(row))};
    return {std::string(TrimView(row.substr(0, eq))), std::string(row.substr(eq + 1))};
}

TResultList::TLoadOutcome TResultList::Load(TChipStream& store, TUnDoList* undo,
                                            const std::filesystem::path& file) {
    TLoadOutcome outcome;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return outcome;
    outcome.BackedUp = undo && undo->SaveSnapshot();
    if (store.LoadFromResultFile(file) < 0)
        outcome.Message = kMsgLoadResultFailed;
    else
        outcome.Loaded = true;
    return outcome;
}

} // namespace velquor
