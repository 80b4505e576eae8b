#include "cli/cli_interaction.h"

#include <ostream>

namespace velquor {

TCliProgress::~TCliProgress() {
    if (drawn_) err_ << '\n' << std::flush;
}

void TCliProgress::SetMax(int64_t max) {
    max_ = max;
    lastPercent_ = -1;
    Draw();
}

void TCliProgress::SetPosition(int64_t position) {
    position_ = position;
    if (position == 0) CancelFlag() = false;
    Draw();
}

void TCliProgress::ShowStatus(std::string_view text) {
    info_ = StatusText(text);
    lastPercent_ = -1;
    Draw();
}

void TCliProgress::SetInfo(std::string_view text) {
    info_ = text;
    lastPercent_ = -1;
    Draw();
}

bool TCliProgress::Cancelled() const {
    return CancelFlag().load(std::memory_order_relaxed);
}

void TCliProgress::Draw() {
    if (!enabled_) return;
    const int percent = max_ > 0 ? static_cast<int>(position_ * 100 / max_) : 0;
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    err_ << '\r' << info_ << ' ' << percent << '%' << std::flush;
    drawn_ = true;
}

void TCliPrompt::Information(std::string_view text) {
    err_ << text << '\n';
}
void TCliPrompt::Warning(std::string_view text) {
    err_ << text << '\n';
}
void TCliPrompt::Error(std::string_view text) {
    err_ << text << '\n';
}

bool TCliPrompt::AskYesNo(std::string_view text) {
    const bool yes = answer_ == Answer::Yes;
    err_ << text << (yes ? " [是]" : " [否]") << '\n';
    return yes;
}

TPromptAnswer TCliPrompt::AskYesNoCancel(std::string_view text) {
    if (answer_ == Answer::Ask) {
        err_ << text << " [取消]" << '\n';
        return TPromptAnswer::Cancel;
    }
    return AskYesNo(text) ? TPromptAnswer::Yes : TPromptAnswer::No;
}

} // namespace velquor
