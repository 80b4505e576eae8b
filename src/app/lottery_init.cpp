#include "app/lottery_init.h"

#include "core/ext_ini_file.h"

namespace velquor {

namespace {

// An unreadable configuration is kept aside rather than overwritten by the
// first setting the user changes.
void OpenConfig(TWorkbench& workbench) {
    const auto file = workbench.Folder.ProgramPath(kConfigFileName);
    auto config = std::make_unique<TExtIniFile>(file);
    if (!config->LoadError().empty()) {
        const auto aside = std::filesystem::path(file.string() + ".bad");
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        workbench.StartupNotes.push_back("配置文件 " + file.string() + " 无法读取（" +
                                         config->LoadError() + "），已改名为 " +
                                         aside.filename().string() + "，使用默认设置。");
        config = std::make_unique<TExtIniFile>(file);
    }
    workbench.Config = std::move(config);
    workbench.ApplyConfig();
}

} // namespace

bool TLotteryInit::Run(TWorkbench& workbench, const std::optional<std::string>& homeOption,
                       std::string& error) {
    workbench.Folder = TProgramFolder(TProgramFolder::Locate(homeOption));
    if (!workbench.Folder.Prepare(error)) return false;
    const auto& f = workbench.Folder;
    auto& n = workbench.Names;
    n.HelpFile = f.ProgramPath("zodor.uda");
    n.CurResult = f.ProgramPath("~CurTZ.tmp");
    n.FltResult = f.ProgramPath("~FltTZ.tmp");
    n.TempResult = f.ProgramPath("~TempTZ.tmp");
    n.TempResult2 = f.ProgramPath("~TempTZ2.tmp");
    n.LastProj = f.ProgramPath("LastProj.tmp");
    n.LastBat = f.ProgramPath("LastBat.tmp");
    n.FltCheck = f.ProgramPath("~FltCheck.htm");
    n.MediaTemplate = f.ProgramPath("data\\ZCMTSet.mtm");
    n.CompTemplate = f.ProgramPath("data\\ZCCompSet.mtm");
    workbench.CreateStores();
    OpenConfig(workbench);
    return true;
}

} // namespace velquor
