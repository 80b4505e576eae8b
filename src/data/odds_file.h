// The INI form of the odds files (".pl"): a section per odds type, one
// entry per bookmaker holding its odds text. The odds editor and the
// back-fill window read and write it; ReadOddsFile of TEuroBet reads the
// first entry of the usual download.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velquor {

struct TOddsFileEntry {
    std::vector<std::string> Bookmakers; // the keys of the type's section, in file order
    std::string Bookmaker;               // the one whose odds these are (empty: none)
    std::string Odds;
};

class TOddsFile {
public:
    static constexpr std::string_view kEuropean = "欧洲赔率";
    static constexpr std::string_view kMacau = "澳门赔率";
    static constexpr std::string_view kDefaultBookmaker = "无名";
    static constexpr std::string_view kNoBookmaker = "请输入赔率公司的名称！";
    static constexpr std::string_view kNoOdds = "请填入赔率后再保存！";
    // An odds text shorter than this has empty cells in it.
    static constexpr size_t kMinSavedLength = 40;

    static bool IsType(std::string_view type) { return type == kEuropean || type == kMacau; }

    // The bookmakers of the type's section and the odds of the named one (the
    // first when the name is empty or unknown). An entry without odds, or a
    // file without the section, gives the whole file as the odds text. The
    // odds must be whole (TEuroBet::CheckOddsText); false with a message
    // otherwise, the entry left empty.
    static bool Load(const std::filesystem::path& file, std::string_view type,
                     std::string_view bookmaker, TOddsFileEntry& entry, std::string& error);

    // Writes the odds as the bookmaker's entry of the type's section, adding
    // or replacing it and keeping the other entries; a file of the one-line
    // form is replaced whole. False with a message when the name, the type or
    // the odds are refused or the file cannot be written; the file is then
    // left as it was.
    static bool Save(const std::filesystem::path& file, std::string_view type,
                     std::string_view bookmaker, std::string_view odds, std::string& error);

    // The checks of "保存文件" before a file is chosen: a bookmaker, odds in
    // the grid, and whole odds; empty when they pass.
    static std::string SaveRefusal(std::string_view bookmaker, std::string_view odds);
};

} // namespace velquor
