// INI-style text files: the scheme, condition, batch and configuration files.
// An empty line ends a section for reading; every write goes to disk at once.
// GBK with CR LF on disk, UTF-8 in memory.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace velquor {

class TExtIniFile : public TSettings {
public:
    // Loads the file when it exists. A file that is not a text file of the
    // program (not GBK, control bytes, overlong lines) loads as empty and is
    // reported by LoadError().
    explicit TExtIniFile(std::filesystem::path fileName);

    const std::filesystem::path& FileName() const { return fileName_; }
    const std::string& LoadError() const { return loadError_; }
    std::vector<std::string>& Lines() { return lines_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    bool AutoSave = true;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const override;
    void WriteString(std::string_view section, std::string_view key,
                     std::string_view value) override;
    // Key names of a section in file order; nothing for a file not on disk.
    void ReadSection(std::string_view section, std::vector<std::string>& keys) const;
    bool HasSection(std::string_view section) const { return FindHeader(section) >= 0; }
    void EraseSection(std::string_view section);
    // Replaces the whole content without saving.
    void SetText(std::string_view text);
    // False (with the reason in SaveError) when the file cannot be written.
    bool Save();
    const std::string& SaveError() const { return saveError_; }

private:
    long FindHeader(std::string_view section) const;
    // One past the last body line of the section whose header is at index h.
    size_t BodyEnd(size_t h) const;

    std::filesystem::path fileName_;
    std::vector<std::string> lines_;
    std::string loadError_;
    std::string saveError_;
};

} // namespace velquor
