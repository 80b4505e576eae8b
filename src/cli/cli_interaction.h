// Progress and questions on the command line: a progress bar on standard
// error, answers taken from --yes / --no.
#pragma once

#include <iosfwd>
#include <string>

#include "core/interaction.h"

namespace velquor {

class TCliProgress : public TProgress {
public:
    explicit TCliProgress(std::ostream& err, bool enabled = true) : err_(err), enabled_(enabled) {}
    ~TCliProgress() override;
    void SetMax(int64_t max) override;
    void SetPosition(int64_t position) override;
    void ShowStatus(std::string_view text) override;
    void SetInfo(std::string_view text) override;
    bool Cancelled() const override;

private:
    void Draw();
    std::ostream& err_;
    bool enabled_;
    int64_t max_ = 0;
    int64_t position_ = 0;
    int lastPercent_ = -1;
    std::string info_;
    bool drawn_ = false;
};

class TCliPrompt : public TPrompt {
public:
    enum class Answer { Ask, Yes, No };
    TCliPrompt(std::ostream& err, Answer answer) : err_(err), answer_(answer) {}
    void Information(std::string_view text) override;
    void Warning(std::string_view text) override;
    void Error(std::string_view text) override;
    // Without --yes or --no a question is answered No, and says so.
    bool AskYesNo(std::string_view text) override;
    TPromptAnswer AskYesNoCancel(std::string_view text) override;

private:
    std::ostream& err_;
    Answer answer_;
};

} // namespace velquor
