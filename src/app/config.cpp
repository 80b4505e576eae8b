/*
 * Lists the configuration keys the program knows with their fixed defaults, and reads and writes
 * the general settings of the system section. DefaultFor answers one key's default, working the
 * chip folder out from the program folder. Read holds each number to what the settings window
 * offers; Write stores the same keys back, so a Read followed by a Write turns an out-of-range
 * value into its clamped or default value.
 */
#include "app/config.h"

#include <algorithm>
#include <vector>

#include "app/program_folder.h"
#include "bets/un_do_list.h"
#include "core/settings.h"

namespace velquor {

// The compile fails if the undo depth's upper bound is raised past what the undo list can hold.
static_assert(kRedoTimesMax <= TUnDoList::kMaxCapacity);

const std::vector<TConfigKey>& KnownConfigKeys() {
    // Built once on the first call; the string_view fields point at literals, so the returned
    // reference stays valid for the program's life.
    static const std::vector<TConfigKey> keys{
        {"SYSTEM", "DefaultChipDir", ""},
        {"SYSTEM", "ShowChipInfo", "1"},
        {"SYSTEM", "ShowFltInfo", "1"},
        {"SYSTEM", "AutoLoadProj", "1"},
        {"SYSTEM", "chkReDo", "1"},
        {"SYSTEM", "edtRedoTimes", "5"},
        {"SYSTEM", "chkShowExceed", "1"},
        {"SYSTEM", "autoupdate", "1"},
        {"SYSTEM", "ClearFlt4Load", "0"},
        {"SYSTEM", "pageConfig", "0"},
        {"SYSTEM", "rdbUseProxy", "0"},
        {"SYSTEM", "rdbUseSysProxy", "1"},
        {"SYSTEM", "rdbNotUseProxy", "0"},
        {"SYSTEM", "edtProxyIP", ""},
        {"SYSTEM", "edtProxyPort", ""},
        {"SYSTEM", "daturl", ""},
        {"SYSTEM", "uslast", "0"},
        {"SYSTEM", "FltItemHint", "1"},
        {"SYSTEM", "BuyFcUrl", ""},
        {"SYSTEM", "BuyTcUrl", ""},
        {"SYSTEM", "BuyZcUrl", ""},
        {"SYSTEM", "BuyKpUrl", ""},
        {"SYSTEM", "ReportTelFax", ""},
        {"SYSTEM", "ReportWebMail", ""},
        // The old database's password: SQLite has none, but plug-ins are
        // handed the connection text with it, so it is a setting, not code.
        {"SYSTEM", "DbPassword", "Rk7! pQ#t &Lm"},
        {"LotStat", "LineWide", "1"},
        {"LotStat", "GraphBgColor", "16777215"},
        {"LotStat", "LineColor1", "255"},
        {"LotStat", "DefaultIssues", "30"},
        {"frmFltValidate", "edtAChip", "31031031031031"},
        {"frmPLTZ", "Range", "100"},
        {"frmMTTZ", "Range", "100"},
    };
    return keys;
}

std::string DefaultFor(std::string_view section, std::string_view key,
                       const TProgramFolder& folder) {
    // Checked before the table, whose entry for this key is empty. Appending "" leaves the "User"
    // folder with a trailing separator.
    if (section == kSystemSection && key == "DefaultChipDir")
        return (folder.ProgramPath("User") / "").string();
    for (const auto& k : KnownConfigKeys())
        if (k.Section == section && k.Key == key) return std::string(k.Default);
    // An unknown key gives the same empty text as a known key with an empty default.
    return {};
}

TConfigValues TConfigValues::Read(const TSettings& c, const TProgramFolder& folder) {
    const std::string_view s = kSystemSection;
    TConfigValues v;
    const std::string dir = c.ReadString(s, "DefaultChipDir", "");
    // An empty setting means the "User" folder; any other text is passed through ProgramPath.
    v.DefaultChipDir = dir.empty() ? folder.ProgramPath("User") / "" : folder.ProgramPath(dir);
    v.ShowChipInfo = c.ReadBool(s, "ShowChipInfo", true);
    v.ShowFltInfo = c.ReadBool(s, "ShowFltInfo", true);
    v.AutoLoadProj = c.ReadBool(s, "AutoLoadProj", true);
    v.ReDo = c.ReadBool(s, "chkReDo", true);
    // Numbers are held to what the settings window offers: a spin box's
    // range, a choice's items (anything else is the default choice).
    v.RedoTimes = std::clamp(c.ReadInteger(s, "edtRedoTimes", 5), kRedoTimesMin, kRedoTimesMax);
    v.ShowExceed = c.ReadBool(s, "chkShowExceed", true);
    v.AutoUpdate = c.ReadBool(s, "autoupdate", true);
    v.ClearFlt4Load = c.ReadInteger(s, "ClearFlt4Load", 0);
    // For example, a stored 7 falls back to 0, which asks.
    if (v.ClearFlt4Load < 0 || v.ClearFlt4Load > 2) v.ClearFlt4Load = 0;
    v.PageConfig = c.ReadInteger(s, "pageConfig", 0);
    // With three pages, a stored 3 is already out of range and falls back to the first page.
    if (v.PageConfig < 0 || v.PageConfig >= kConfigPages) v.PageConfig = 0;
    // The three proxy flags are read independently; nothing here makes exactly one of them true.
    v.UseProxy = c.ReadBool(s, "rdbUseProxy", false);
    v.UseSysProxy = c.ReadBool(s, "rdbUseSysProxy", true);
    v.NotUseProxy = c.ReadBool(s, "rdbNotUseProxy", false);
    v.ProxyIP = c.ReadString(s, "edtProxyIP", "");
    v.ProxyPort = c.ReadString(s, "edtProxyPort", "");
    return v;
}

void TConfigValues::Write(TSettings& c) const {
    const std::string_view s = kSystemSection;
    // The full path is written back, even when the setting was read from an empty text.
    c.WriteString(s, "DefaultChipDir", DefaultChipDir.string());
    c.WriteBool(s, "ShowChipInfo", ShowChipInfo);
    c.WriteBool(s, "ShowFltInfo", ShowFltInfo);
    c.WriteBool(s, "AutoLoadProj", AutoLoadProj);
    c.WriteBool(s, "chkReDo", ReDo);
    c.WriteInteger(s, "edtRedoTimes", RedoTimes);
    c.WriteBool(s, "chkShowExceed", ShowExceed);
    c.WriteBool(s, "autoupdate", AutoUpdate);
    c.WriteInteger(s, "ClearFlt4Load", ClearFlt4Load);
    c.WriteInteger(s, "pageConfig", PageConfig);
    c.WriteBool(s, "rdbUseProxy", UseProxy);
    c.WriteBool(s, "rdbUseSysProxy", UseSysProxy);
    c.WriteBool(s, "rdbNotUseProxy", NotUseProxy);
    c.WriteString(s, "edtProxyIP", ProxyIP);
    c.WriteString(s, "edtProxyPort", ProxyPort);
}

} // namespace velquor
