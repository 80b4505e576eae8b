// Scripted stand-ins for the user and helpers shared by the engine tests.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "bets/chip_stream.h"
#include "core/interaction.h"

namespace velquor::testing {

// Records every progress call; cancels once the position reaches cancelAt.
class TRecordingProgress : public TProgress {
public:
    int64_t cancelAt = -1;
    int64_t max = 0;
    std::vector<int64_t> positions;
    std::vector<std::string> texts;

    void SetMax(int64_t m) override { max = m; }
    void SetPosition(int64_t p) override { positions.push_back(p); }
    void ShowStatus(std::string_view t) override { texts.push_back(StatusText(t)); }
    void SetInfo(std::string_view t) override { texts.emplace_back(t); }
    bool Cancelled() const override {
        return cancelAt >= 0 && !positions.empty() && positions.back() >= cancelAt;
    }
};

// Answers questions from a script and records every message shown.
class TScriptedPrompt : public TPrompt {
public:
    std::deque<TPromptAnswer> answers;
    std::vector<std::string> shown;

    void Information(std::string_view t) override { shown.push_back("I:" + std::string(t)); }
    void Warning(std::string_view t) override { shown.push_back("W:" + std::string(t)); }
    void Error(std::string_view t) override { shown.push_back("E:" + std::string(t)); }
    bool AskYesNo(std::string_view t) override { return Next(t) == TPromptAnswer::Yes; }
    TPromptAnswer AskYesNoCancel(std::string_view t) override { return Next(t); }

private:
    TPromptAnswer Next(std::string_view t) {
        shown.push_back("Q:" + std::string(t));
        if (answers.empty()) return TPromptAnswer::Cancel;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

// A fresh folder under the system temp folder, removed with the object.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string ReadAll(const std::filesystem::path& path);

// While it lives, no file of this process can grow beyond the given size: a
// write past it fails (as on a full disk) instead of raising SIGXFSZ.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(uint64_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    uint64_t oldSoft_ = 0;
    void (*oldHandler_)(int) = nullptr;
};

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);

// A store holding the texts in order, and the texts of a store's records.
TChipStream StoreOf(const std::vector<std::string>& texts);
std::vector<std::string> TextsOf(const TChipStream& store);

// One velquor-cli command run in this process.
struct TCliRun {
    int status;
    std::string out;
    std::string err;
};
TCliRun Cli(const std::vector<std::string>& args);

} // namespace velquor::testing
