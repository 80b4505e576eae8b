#include "app/system_info.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/str_util.h"

namespace velquor {

namespace {

std::string ReadSmallFile(const char* path) {
    std::ifstream in(path);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of "name: value" on its own line, or empty.
std::string_view Field(std::string_view text, std::string_view name) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && TrimView(line.substr(0, colon)) == name)
            return TrimView(line.substr(colon + 1));
        at = end + 1;
    }
    return {};
}

// The leading number of a field ("16318480 kB"); -1 when there is none.
int64_t LeadingNumber(std::string_view value) {
    int64_t n = -1;
    const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    return ec == std::errc() && n >= 0 ? n : -1;
}

} // namespace

TSystemInfo TSystemInfo::Read() {
    TSystemInfo info;
    info.ParseMeminfo(ReadSmallFile("/proc/meminfo"));
    info.ParseCpuinfo(ReadSmallFile("/proc/cpuinfo"));
    info.Processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return info;
}

void TSystemInfo::ParseMeminfo(std::string_view text) {
    constexpr int64_t kKiB = 1024;
    const int64_t total = LeadingNumber(Field(text, "MemTotal"));
    int64_t available = LeadingNumber(Field(text, "MemAvailable"));
    if (available < 0) available = LeadingNumber(Field(text, "MemFree"));
    if (total >= 0) TotalMemory = total * kKiB;
    if (available >= 0) AvailableMemory = available * kKiB;
}

void TSystemInfo::ParseCpuinfo(std::string_view text) {
    switch (LeadingNumber(Field(text, "cpu family"))) {
    case 3:
        ProcessorKind = "Intel 80386";
        break;
    case 4:
        ProcessorKind = "Intel 80486";
        break;
    case 5:
        ProcessorKind = "Intel Pentium";
        break;
    default:
        ProcessorKind = "其他类型";
        break;
    }
}

std::string TSystemInfo::MemoryText(int64_t bytes) {
    constexpr int64_t kMiB = 1048576;
    return std::to_string((bytes + kMiB / 2) / kMiB) + " MB";
}

std::string TSystemInfo::CpuText() const {
    return ProcessorKind + " × " + std::to_string(Processors);
}

std::string ScreenSizeText(int width, int height) {
    return std::to_string(width) + " × " + std::to_string(height);
}

std::string InvalidPathMessage(std::string_view path) {
    return "“" + std::string(path) + "”不是有效的路径";
}

bool IsExistingFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

} // namespace velquor
