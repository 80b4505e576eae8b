// Undo history of the current result: a ring of snapshot files in the
// program folder, "~undo1.tmp" .. "~undoN.tmp".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velquor {

class TChipStream;
class TProgress;

inline constexpr std::string_view kMsgUndoLoadFailed =
    "打开文件失败！\r\n文件格式错误或文件已损坏！";

class TUnDoList {
public:
    TUnDoList(std::filesystem::path folder, TChipStream& current);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    // The deepest history the settings window offers; each slot is a file.
    static constexpr int kMaxCapacity = 99;

    int Capacity() const { return capacity_; }
    // Held to 1..kMaxCapacity. A new capacity starts a new history, since the
    // ring's slots no longer match the saved states.
    void SetCapacity(int n);
    int Current() const { return current_; }
    int Top() const { return top_; }
    const std::vector<std::filesystem::path>& Files() const { return files_; }

    bool CanUndo() const { return enabled_ && current_ > 0 && top_ - current_ < capacity_ - 1; }
    bool CanRedo() const { return enabled_ && current_ < top_; }

    // Saves the current result before an operation replaces it.
    bool SaveSnapshot(TProgress* progress = nullptr);
    // True when a further undo (redo) is possible. A step that cannot be
    // made (nothing to go back to, a snapshot file gone or damaged) changes
    // nothing and leaves a message in LastError.
    bool Undo();
    bool Redo();
    const std::string& LastError() const { return lastError_; }

private:
    const std::filesystem::path& SlotFile(int state) const { return files_[state % capacity_]; }
    bool LoadState(int state);

    std::filesystem::path folder_;
    TChipStream& current_store_;
    bool enabled_ = true;
    int capacity_ = 0;
    int current_ = 0;
    int top_ = 0;
    std::vector<std::filesystem::path> files_;
    std::string lastError_;
};

} // namespace velquor
