/*
 * Reads and writes the INI form of the odds files for one odds type and one bookmaker. Load picks
 * the bookmaker's entry, falls back to the whole file as a one-line odds text, and checks the text
 * with TEuroBet. Save runs the SaveRefusal checks, then the name and type checks and the same text
 * check, before anything is written. Both put a message in error and return false when they
 * refuse.
 */
#include "data/odds_file.h"

#include "core/ext_ini_file.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/euro_bet.h"

namespace velquor {

namespace {

// The user's text goes through QuoteInput before it is put into the message.
std::string TypeRefusal(std::string_view type) {
    return "对不起，赔率类型“" + QuoteInput(type) + "”不存在，只能是“欧洲赔率”或“澳门赔率”！";
}

} // namespace

bool TOddsFile::Load(const std::filesystem::path& file, std::string_view type,
                     std::string_view bookmaker, TOddsFileEntry& entry, std::string& error) {
    // Cleared first, so every early return leaves the entry empty; the result is moved in only at
    // the end.
    entry = {};
    if (!IsType(type)) {
        error = TypeRefusal(type);
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "对不起，赔率文件“" + QuoteInput(file.string()) + "”不存在！";
        return false;
    }
    // With an error code, file_size reports failure through ec, so a size that cannot be read
    // refuses the file just as a size above the limit does.
    if (std::filesystem::file_size(file, ec) > TEuroBet::kMaxOddsFileBytes || ec) {
        error = "对不起，“" + QuoteInput(file.string()) + "”不是赔率文件！";
        return false;
    }
    const TExtIniFile ini(file);
    if (ini.Refused()) {
        error = "对不起，“" + QuoteInput(file.string()) + "”不是赔率文件！";
        return false;
    }
    TOddsFileEntry read;
    std::string odds;
    for (const TIniEntry& e : ini.ReadSectionValues(type))
        if (!TrimView(e.Name).empty()) read.Bookmakers.emplace_back(e.Name);
    // The requested name wins only on an exact match; an empty or unknown name falls back to the
    // first key of the section.
    if (!read.Bookmakers.empty()) {
        read.Bookmaker = read.Bookmakers.front();
        for (const auto& b : read.Bookmakers)
            if (b == bookmaker) read.Bookmaker = b;
        odds = Trim(ini.ReadString(type, read.Bookmaker, ""));
    }
    if (odds.empty()) {
        // The one-line form: the whole file is the odds text.
        const auto lines = ReadGbkLines(file, TEuroBet::kMaxOddsFileBytes);
        // The lines are joined with no separator, so an odds text broken over several lines reads
        // as one.
        if (lines)
            for (const auto& line : *lines) odds += line;
        odds = Trim(odds);
    }
    if (!TEuroBet::CheckOddsText(odds, error)) {
        // An empty text gets the file-specific message in place of the one CheckOddsText gave.
        if (odds.empty()) error = "对不起，“" + QuoteInput(file.string()) + "”中没有赔率数据！";
        return false;
    }
    read.Odds = std::move(odds);
    entry = std::move(read);
    return true;
}

std::string TOddsFile::SaveRefusal(std::string_view bookmaker, std::string_view odds) {
    if (TrimView(bookmaker).empty()) return std::string(kNoBookmaker);
    // An empty grid still gives 42 "#", so a text without a single odds
    // value counts as empty too.
    if (odds.size() < kMinSavedLength || !TEuroBet::HasOdds(odds)) return std::string(kNoOdds);
    std::string error;
    return TEuroBet::CheckOddsText(odds, error) ? std::string() : error;
}

bool TOddsFile::Save(const std::filesystem::path& file, std::string_view type,
                     std::string_view bookmaker, std::string_view odds, std::string& error) {
    error = SaveRefusal(bookmaker, odds);
    if (!error.empty()) return false;
    const std::string name = Trim(bookmaker);
    // These characters would end the key, start a section header or end the line of an INI entry.
    if (name.find_first_of("=[]\r\n") != std::string::npos) {
        error = "对不起，赔率公司的名称不能含有“=”“[”“]”或换行！";
        return false;
    }
    if (!IsType(type)) {
        error = TypeRefusal(type);
        return false;
    }
    const std::string text = Trim(odds);
    // Checked again on the trimmed text, which is the text that gets written.
    if (!TEuroBet::CheckOddsText(text, error)) return false;
    TExtIniFile ini(file);
    if (ini.Refused()) {
        error = "对不起，“" + QuoteInput(file.string()) + "”不是赔率文件，不能写入！";
        return false;
    }
    // A file of the one-line form has no section to add to.
    bool sections = false;
    // Any line that begins with '[' once trimmed counts as a section header.
    for (size_t i = 0; i < ini.LineCount() && !sections; ++i)
        sections = TrimView(ini.Line(i)).starts_with('[');
    if (!sections) ini.SetText("");
    // With automatic saving off, the file is written only by the Save call below, and its failure
    // is reported.
    ini.AutoSave = false;
    ini.WriteString(type, name, text);
    if (!ini.Save()) {
        error = "对不起，赔率文件保存失败！" + ini.SaveError();
        return false;
    }
    return true;
}

} // namespace velquor
