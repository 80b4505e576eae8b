/*
 * Decides what the bet input dialog does with each key and rewrites the typed text into bracket
 * form. Both functions treat blank, comma, hyphen and underscore as separators through
 * IsSeparator.
 */
#include "core/bet_input.h"

#include <algorithm>

#include "core/str_util.h"

namespace velquor {

namespace {
bool IsSeparator(char32_t c) {
    return c == ' ' || c == ',' || c == '-' || c == '_';
}
} // namespace

TInputKeyAction ClassifyInputKey(std::string_view currentText, TInputKey key, char32_t ch,
                                 int separatorLimit) {
    switch (key) {
    case TInputKey::Backspace:
    case TInputKey::ClipboardControl:
        return TInputKeyAction::Pass;
    case TInputKey::Enter:
        break;
    case TInputKey::Character:
        // A character that is not a separator passes only if it is one of "#()*013"; any other is
        // swallowed. Separators and Enter fall through to the comma count below.
        if (!IsSeparator(ch)) {
            static constexpr std::u32string_view kPass = U"#()*013";
            return kPass.find(ch) != std::u32string_view::npos ? TInputKeyAction::Pass
                                                               : TInputKeyAction::Swallow;
        }
        break;
    }
    // Only commas are counted. With the default limit 13, text holding 12 commas gets another
    // separator, and text with 13 or more is accepted.
    const auto separators = std::count(currentText.begin(), currentText.end(), ',');
    return separators < separatorLimit ? TInputKeyAction::InsertSeparator : TInputKeyAction::Accept;
}

std::string NormalizeInputValue(std::string_view text) {
    std::string s = Trim(text);
    // The trailing comma flushes the last piece. For example, "1 33 0013" gives "1(33)(0013)", and
    // empty text gives "#".
    s += ',';
    std::string out;
    std::string piece;
    for (char c : s) {
        if (IsSeparator(static_cast<unsigned char>(c))) {
            if (piece.empty())
                out += '#';
            else if (piece.size() >= 2 && piece.size() <= 4)
                out += "(" + piece + ")";
            else
                out += piece;
            piece.clear();
        } else {
            piece += c;
        }
    }
    return out;
}

} // namespace velquor
