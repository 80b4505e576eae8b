// Text at the edge: UTF-8 in memory, GBK (CP936) with CR LF on disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquor {

// Conversions fail (nullopt) on bytes that are not valid in the source
// encoding or characters the target encoding lacks.
std::optional<std::string> GbkToUtf8(std::string_view gbk);
std::optional<std::string> Utf8ToGbk(std::string_view utf8);
bool IsValidUtf8(std::string_view text);

// Splits at CR LF, LF or a lone CR; a final line break does not start a new line.
std::vector<std::string> SplitLines(std::string_view text);
// Joins with CR LF after every line.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// Reads a whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);
// Writes a temporary file in the same folder, then renames it over the target,
// so a failed save never leaves a half-written file.
bool SaveFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// A GBK text file as UTF-8 lines; nullopt when unreadable or not GBK.
std::optional<std::vector<std::string>> ReadGbkLines(const std::filesystem::path& path);
// UTF-8 lines written as GBK with CR LF, atomically; false when a line has a
// character GBK lacks or the file cannot be written.
bool WriteGbkLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

} // namespace velquor
