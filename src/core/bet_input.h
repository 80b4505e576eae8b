// Rules of the bet input dialog: which keys it takes and how it normalises
// the typed text into bracket form.
#pragma once

#include <string>
#include <string_view>

namespace velquor {

inline constexpr int kDefaultSeparatorLimit = 13;

enum class TInputKeyAction { Pass, Swallow, InsertSeparator, Accept };

enum class TInputKey { Character, Enter, Backspace, ClipboardControl };

// ch is the typed character for TInputKey::Character.
TInputKeyAction ClassifyInputKey(std::string_view currentText, TInputKey key, char32_t ch,
                                 int separatorLimit = kDefaultSeparatorLimit);

// The value the dialog hands back: pieces cut at blanks, ",", "-" and "_";
// an empty piece becomes "#", a piece of 2 to 4 characters is bracketed.
std::string NormalizeInputValue(std::string_view text);

} // namespace velquor
