// The configuration file "derud.ini" in the program folder: its keys with
// their defaults, and the values the program reads at start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquor {

class TSettings;
class TProgramFolder;

inline constexpr std::string_view kConfigFileName = "derud.ini";
inline constexpr std::string_view kSystemSection = "SYSTEM";
// The program's own contact lines in result reports (telephone and fax; web
// and e-mail address); empty unless set.
inline constexpr std::string_view kReportContactKey1 = "ReportTelFax";
inline constexpr std::string_view kReportContactKey2 = "ReportWebMail";

// The ranges the settings window offers: the undo depth's spin box and its
// pages (" 常规设置 ", " 投注设置 ", " 网络配置 ").
inline constexpr int kRedoTimesMin = 1;
inline constexpr int kRedoTimesMax = 99;
inline constexpr int kConfigPages = 3;

// A key of the configuration and the text it reads as when missing.
struct TConfigKey {
    std::string_view Section;
    std::string_view Key;
    std::string_view Default;
};

// Every key the program knows with a fixed default; "DefaultChipDir" depends
// on the program folder and is answered by DefaultFor.
const std::vector<TConfigKey>& KnownConfigKeys();
// The default of a known key (empty for an unknown one).
std::string DefaultFor(std::string_view section, std::string_view key,
                       const TProgramFolder& folder);

// The general settings of section "SYSTEM".
struct TConfigValues {
    std::filesystem::path DefaultChipDir;
    bool ShowChipInfo = true;
    bool ShowFltInfo = true;
    bool AutoLoadProj = true;
    bool ReDo = true;       // "chkReDo"
    int RedoTimes = 5;      // "edtRedoTimes"
    bool ShowExceed = true; // "chkShowExceed"
    bool AutoUpdate = true; // "autoupdate"
    int ClearFlt4Load = 0;  // 0 ask, 1 clear, 2 keep
    int PageConfig = 0;
    bool UseProxy = false;    // "rdbUseProxy"
    bool UseSysProxy = true;  // "rdbUseSysProxy"
    bool NotUseProxy = false; // "rdbNotUseProxy"
    std::string ProxyIP;
    std::string ProxyPort;

    static TConfigValues Read(const TSettings& config, const TProgramFolder& folder);
    // Writes every value the settings window edits.
    void Write(TSettings& config) const;
};

} // namespace velquor
