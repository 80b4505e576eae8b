// INI-style text files: the scheme, condition, batch and configuration files.
// An empty line ends a section for reading; every write goes to disk at once.
// GBK with CR LF on disk, UTF-8 in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/settings.h"

namespace velquor {

// A key line of a section: the text before its first "=" (empty for a line
// without one) and the value ReadString gives for that name.
struct TIniEntry {
    std::string_view Name;
    std::string_view Value;
};

class TExtIniFile : public TSettings {
public:
    // A file larger than this, or with more lines, is not a file of the
    // program; it is refused whole, and what is read stays well within memory.
    static constexpr std::uintmax_t kMaxFileSize = 32u << 20;
    static constexpr std::size_t kMaxLineCount = 1000000;

    // Loads the file when it exists. A line that is not GBK text or holds
    // control bytes is left out and every other line is read; a damaged
    // section header becomes an empty line, so that the keys under it are not
    // taken for keys of the section before. A file beyond the bounds above,
    // or one that cannot be read, loads as empty.
    explicit TExtIniFile(std::filesystem::path fileName);

    const std::filesystem::path& FileName() const { return fileName_; }
    // What was wrong with the file on disk; empty when it was read whole.
    const std::string& LoadError() const { return loadError_; }
    // Nothing of the file was read (too large, too many lines, unreadable).
    bool Refused() const { return refused_; }
    // Lines left out as damaged.
    std::size_t SkippedLines() const { return skipped_; }

    std::size_t LineCount() const { return starts_.size() - 1; }
    std::string_view Line(std::size_t i) const {
        return std::string_view(text_).substr(starts_[i], starts_[i + 1] - starts_[i]);
    }
    // A copy of every line.
    std::vector<std::string> Lines() const;
    bool AutoSave = true;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const override;
    void WriteString(std::string_view section, std::string_view key,
                     std::string_view value) override;
    // Key names of a section in file order; nothing for a file not on disk.
    void ReadSection(std::string_view section, std::vector<std::string>& keys) const;
    // ReadSection and ReadString of every name in one pass over the section.
    // The views stay valid until the content changes.
    std::vector<TIniEntry> ReadSectionValues(std::string_view section) const;
    // The same as WriteString for each entry in turn, in one pass.
    void WriteStrings(std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& entries);
    bool HasSection(std::string_view section) const { return FindHeader(section) >= 0; }
    void EraseSection(std::string_view section);
    // Replaces the whole content without saving.
    void SetText(std::string_view text);
    // False (with the reason in SaveError) when the file cannot be written.
    bool Save();
    const std::string& SaveError() const { return saveError_; }
    // Every later Save fails with this message: the file on disk holds what
    // could not be read and must not be replaced.
    void KeepFileAsItIs(std::string message) { keepMessage_ = std::move(message); }

private:
    long FindHeader(std::string_view section) const;
    // One past the last body line of the section whose header is at index h.
    std::size_t BodyEnd(std::size_t h) const;
    void Load();
    void Refuse(std::string reason);
    void AppendLine(std::string_view line);
    void ReplaceLine(std::size_t i, std::string_view line);
    void InsertLine(std::size_t i, std::string_view line);
    void EraseLines(std::size_t from, std::size_t to);

    std::filesystem::path fileName_;
    // Every line back to back; line i is text_[starts_[i], starts_[i + 1]).
    std::string text_;
    std::vector<std::size_t> starts_{0};
    std::string loadError_;
    bool refused_ = false;
    std::size_t skipped_ = 0;
    std::string saveError_;
    std::string keepMessage_;
};

} // namespace velquor
