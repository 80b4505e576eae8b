// How engine operations talk to the user: progress with cancellation and
// questions. The desktop program, the command line and the tests each supply
// their own implementation.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace velquor {

inline constexpr std::string_view kPromptCaption = "系统提示";

class TProgress {
public:
    virtual ~TProgress() = default;
    virtual void SetMax(int64_t max) = 0;
    virtual void SetPosition(int64_t position) = 0;
    // Shows "正在" + text + "，请稍等...".
    virtual void ShowStatus(std::string_view text) = 0;
    // Shows the text as it stands.
    virtual void SetInfo(std::string_view text) = 0;
    virtual bool Cancelled() const = 0;
    // An indefinite wait: the bar and the cancel button give way to a busy
    // indicator.
    virtual void SetBusy(bool /*on*/) {}
};

enum class TPromptAnswer { Yes, No, Cancel };

class TPrompt {
public:
    virtual ~TPrompt() = default;
    virtual void Information(std::string_view text) = 0;
    virtual void Warning(std::string_view text) = 0;
    virtual void Error(std::string_view text) = 0;
    virtual bool AskYesNo(std::string_view text) = 0;
    virtual TPromptAnswer AskYesNoCancel(std::string_view text) = 0;
};

// The process-wide cancel flag: set by the progress window's "取消", polled by
// long operations.
std::atomic<bool>& CancelFlag();

// Status text as the progress window shows it.
std::string StatusText(std::string_view text);

} // namespace velquor
