/*
 * Trimming and splitting work on views. QuoteInput walks the text one character at a time with
 * FirstUtf8Char, and checks each multi-byte character with IsValidUtf8.
 */
#include "core/str_util.h"

#include "core/text_codec.h"

namespace velquor {

std::string_view TrimView(std::string_view s) {
    // Every byte up to 0x20 counts as blank, control characters included; bytes from 0x80 up are
    // kept.
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// Adjacent or trailing separators give empty items: "a,,b," splits into "a", "", "b", "".
std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> items;
    if (text.empty()) return items;
    size_t start = 0;
    for (;;) {
        const size_t p = text.find(separator, start);
        if (p == std::string_view::npos) {
            items.emplace_back(text.substr(start));
            return items;
        }
        items.emplace_back(text.substr(start, p - start));
        start = p + 1;
    }
}

std::string_view FirstUtf8Char(std::string_view s) {
    if (s.empty()) return s;
    const auto c = static_cast<unsigned char>(s[0]);
    // The sequence length comes from the lead byte; a truncated sequence or a wrong continuation
    // byte falls back to one byte.
    size_t n = c < 0x80             ? 1
               : (c & 0xE0) == 0xC0 ? 2
               : (c & 0xF0) == 0xE0 ? 3
               : (c & 0xF8) == 0xF0 ? 4
                                    : 1;
    if (n > s.size()) return s.substr(0, 1);
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return s.substr(0, 1);
    return s.substr(0, n);
}

std::string QuoteInput(std::string_view s, size_t limit) {
    std::string out;
    size_t characters = 0;
    while (!s.empty()) {
        // limit counts characters, not bytes.
        if (characters == limit) {
            out += "…";
            break;
        }
        const std::string_view c = FirstUtf8Char(s);
        const auto lead = static_cast<unsigned char>(c[0]);
        // A lone byte passes only as printable ASCII; longer sequences must also be valid UTF-8.
        const bool valid =
            c.size() > 1 ? IsValidUtf8(c) : lead >= 0x20 && lead != 0x7F && lead < 0x80;
        if (valid)
            out += c;
        else
            out += '?';
        s.remove_prefix(c.size());
        ++characters;
    }
    return out;
}

} // namespace velquor
