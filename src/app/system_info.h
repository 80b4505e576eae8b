// What the settings window tells about the machine: memory, processors,
// screen; and the check of a folder typed by the user.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velquor {

struct TSystemInfo {
    int64_t TotalMemory = 0;     // bytes; 0 when unknown
    int64_t AvailableMemory = 0; // bytes; 0 when unknown
    int Processors = 1;
    std::string ProcessorKind = "其他类型";

    // From /proc/meminfo and /proc/cpuinfo; what cannot be read stays unknown.
    static TSystemInfo Read();
    // MemTotal and MemAvailable (MemFree on kernels without it), in kB.
    void ParseMeminfo(std::string_view text);
    // "cpu family" 3, 4 and 5 are the 80386, 80486 and Pentium.
    void ParseCpuinfo(std::string_view text);

    // "%d MB": bytes / 1048576, rounded.
    static std::string MemoryText(int64_t bytes);
    // "%s × %d": the processor kind and the number of processors.
    std::string CpuText() const;
};

// "width × height".
std::string ScreenSizeText(int width, int height);

// The folder chooser's refusal of a folder that does not exist.
std::string InvalidPathMessage(std::string_view path);
bool IsExistingFolder(const std::filesystem::path& folder);

} // namespace velquor
