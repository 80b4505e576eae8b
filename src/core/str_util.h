// Small string helpers shared by the engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velquor {

// Removes leading and trailing characters at or below the blank, as the
// program's files and dialogs have always trimmed.
std::string_view TrimView(std::string_view s);
inline std::string Trim(std::string_view s) {
    return std::string(TrimView(s));
}

// Splits at every separator; an empty text gives no item.
std::vector<std::string> SplitAt(std::string_view text, char separator);

// The first UTF-8 character of s (the whole sequence, or one byte when invalid).
std::string_view FirstUtf8Char(std::string_view s);

// An input quoted in a message: at most limit characters (enough for the
// longest compound text), then "…"; bytes that are not UTF-8 text, and
// control characters, become "?".
std::string QuoteInput(std::string_view s, size_t limit = 80);

} // namespace velquor
