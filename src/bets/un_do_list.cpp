/*
 * Keeps the history of the shared result store as snapshot files in a ring, with state s stored in
 * slot s mod capacity. SaveSnapshot stores the present result and drops any redo states above it.
 * Undo and Redo move current_ between top_ and the oldest state not yet overwritten, loading that
 * snapshot into the store.
 */
#include "bets/un_do_list.h"

#include <algorithm>

#include "bets/chip_stream.h"
#include "core/interaction.h"

namespace velquor {

TUnDoList::TUnDoList(std::filesystem::path folder, TChipStream& current)
    : folder_(std::move(folder)), current_store_(current) {
    SetCapacity(5);
}

void TUnDoList::SetCapacity(int n) {
    n = std::clamp(n, 1, kMaxCapacity);
    // An unchanged capacity keeps the history. Otherwise the counters restart, and old slot files
    // stay on disk until reused.
    if (n == capacity_) return;
    capacity_ = n;
    current_ = top_ = 0;
    files_.clear();
    for (int slot = 1; slot <= n; ++slot)
        files_.push_back(folder_ / ("~undo" + std::to_string(slot) + ".tmp"));
}

bool TUnDoList::SaveSnapshot(TProgress* progress) {
    lastError_.clear();
    if (!enabled_) return false;
    if (progress) progress->ShowStatus("备份当前投注结果");
    if (!current_store_.SaveToResultFile(SlotFile(current_))) {
        lastError_ = "对不起，无法保存投注结果备份：" + SlotFile(current_).string();
        return false;
    }
    top_ = ++current_;
    return true;
}

bool TUnDoList::LoadState(int state) {
    std::error_code ec;
    const auto& file = SlotFile(state);
    if (!std::filesystem::is_regular_file(file, ec) ||
        current_store_.LoadFromResultFile(file) < 0) {
        lastError_ = kMsgUndoLoadFailed;
        return false;
    }
    return true;
}

bool TUnDoList::Undo() {
    lastError_.clear();
    if (!CanUndo()) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(SlotFile(current_ - 1), ec)) {
        lastError_ = kMsgUndoLoadFailed;
        return false;
    }
    // Saves the present state so Redo can return to it. With capacity 5, after five saves this
    // state 5 overwrites slot 0, so CanUndo stops at state 1.
    if (current_ == top_ && !current_store_.SaveToResultFile(SlotFile(current_))) {
        lastError_ = "对不起，无法保存投注结果备份：" + SlotFile(current_).string();
        return false;
    }
    if (!LoadState(current_ - 1)) return false;
    --current_;
    return CanUndo();
}

bool TUnDoList::Redo() {
    lastError_.clear();
    if (!CanRedo()) return false;
    if (!LoadState(current_ + 1)) return false;
    ++current_;
    return CanRedo();
}

} // namespace velquor
