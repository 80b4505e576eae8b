/*
 * Typed reads and writes are built on the ReadString/WriteString pair. The in-memory form keeps
 * one string per section and key in a map, and a write replaces any earlier value.
 */
#include "core/settings.h"

#include <charconv>

#include "core/str_util.h"

namespace velquor {

int TSettings::ReadInteger(std::string_view section, std::string_view key, int def) const {
    const std::string text = Trim(ReadString(section, key, ""));
    int v = 0;
    // The whole trimmed text must parse and fit an int: " 12 " reads as 12, while "12x" or an
    // empty text reads as the default.
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return text.empty() || ec != std::errc() || p != text.data() + text.size() ? def : v;
}

bool TSettings::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // Any non-zero integer is true, and an unreadable value falls back to def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TSettings::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TSettings::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1 " : "0");
}

std::string TMemorySettings::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    const auto it = values_.find({std::string(section), std::string(key)});
    return it == values_.end() ? std::string(def) : it->second;
}

void TMemorySettings::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    values_[{std::string(section), std::string(key)}] = std::string(value);
}

}  // namespace velquor
