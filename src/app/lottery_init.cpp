#include "app/lottery_init.h"

namespace velquor {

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
    return true;
}

} // namespace velquor
