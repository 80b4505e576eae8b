#include "core/ext_ini_file.h"

#include "core/str_util.h"
#include "core/text_codec.h"

namespace velquor {

namespace {

// Longer lines are not something the program writes (long condition texts go
// to side files); refusing them keeps a hostile file from exhausting memory.
constexpr size_t kMaxLine = 1 << 20;
constexpr size_t kMaxFile = 64u << 20;

std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

TExtIniFile::TExtIniFile(std::filesystem::path fileName) : fileName_(std::move(fileName)) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName_, ec)) return;
    const auto size = std::filesystem::file_size(fileName_, ec);
    if (ec || size > kMaxFile) {
        loadError_ = "文件过大或无法读取";
        return;
    }
    const auto bytes = ReadFileBytes(fileName_);
    if (!bytes) {
        loadError_ = "文件无法读取";
        return;
    }
    for (unsigned char c : *bytes) {
        if (c < 0x20 && c != '\r' && c != '\n' && c != '\t' && c != 0x07) {
            loadError_ = "文件含有非文本字符";
            return;
        }
    }
    const auto text = GbkToUtf8(*bytes);
    if (!text) {
        loadError_ = "文件不是 GBK 编码的文本";
        return;
    }
    auto lines = SplitLines(*text);
    for (const auto& line : lines) {
        if (line.size() > kMaxLine) {
            loadError_ = "文件中有过长的行";
            return;
        }
    }
    lines_ = std::move(lines);
}

long TExtIniFile::FindHeader(std::string_view section) const {
    const std::string header = "[" + UpperAscii(section) + "]";
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].size() == header.size() && UpperAscii(lines_[i]) == header)
            return static_cast<long>(i);
    return -1;
}

size_t TExtIniFile::BodyEnd(size_t h) const {
    size_t i = h + 1;
    while (i < lines_.size() && !lines_[i].empty() && lines_[i][0] != '[') ++i;
    return i;
}

std::string TExtIniFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    const long h = FindHeader(section);
    if (h < 0) return std::string(def);
    const std::string prefix = std::string(key) + "=";
    const size_t end = BodyEnd(static_cast<size_t>(h));
    for (size_t i = static_cast<size_t>(h) + 1; i < end; ++i)
        if (StartsWith(lines_[i], prefix)) return lines_[i].substr(prefix.size());
    return std::string(def);
}

void TExtIniFile::ReadSection(std::string_view section, std::vector<std::string>& keys) const {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName_, ec)) return;
    const long h = FindHeader(section);
    if (h < 0) return;
    const size_t end = BodyEnd(static_cast<size_t>(h));
    for (size_t i = static_cast<size_t>(h) + 1; i < end; ++i) {
        const size_t eq = lines_[i].find('=');
        keys.push_back(eq == std::string::npos ? std::string() : lines_[i].substr(0, eq));
    }
}

void TExtIniFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const std::string prefix = std::string(key) + "=";
    const long h = FindHeader(section);
    if (lines_.empty() || h < 0) {
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(keyLine);
    } else {
        size_t i = static_cast<size_t>(h) + 1;
        for (;; ++i) {
            if (i == lines_.size()) {
                lines_.push_back(keyLine);
                break;
            }
            if (StartsWith(lines_[i], prefix)) {
                lines_[i] = keyLine;
                break;
            }
            if (lines_[i].empty() || lines_[i][0] == '[') {
                lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(i), keyLine);
                break;
            }
        }
    }
    if (AutoSave) Save();
}

void TExtIniFile::EraseSection(std::string_view section) {
    const long h = FindHeader(section);
    if (h < 0) return;
    size_t end = static_cast<size_t>(h) + 1;
    while (end < lines_.size() && (lines_[end].empty() || lines_[end][0] != '[')) ++end;
    lines_.erase(lines_.begin() + h, lines_.begin() + static_cast<ptrdiff_t>(end));
    Save();
}

void TExtIniFile::SetText(std::string_view text) {
    lines_ = SplitLines(text);
}

bool TExtIniFile::Save() {
    saveError_.clear();
    if (!WriteGbkLines(fileName_, lines_)) {
        saveError_ = "对不起，无法写入文件：" + fileName_.string();
        return false;
    }
    return true;
}

} // namespace velquor
