/*
 * Holds the one process-wide cancel flag, created on first use, and builds the progress status
 * text.
 */
#include "core/interaction.h"

namespace velquor {

std::atomic<bool>& CancelFlag() {
    static std::atomic<bool> flag{false};
    return flag;
}

std::string StatusText(std::string_view text) {
    std::string s = "正在";
    s += text;
    s += "，请稍等...";
    return s;
}

} // namespace velquor
