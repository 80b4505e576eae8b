// The program's state that the design's windows share: one object, created by
// the main window or by velquor-cli and passed to what needs it.
#pragma once

#include <filesystem>
#include <string>

#include "app/program_folder.h"

namespace velquor {

struct TWorkingNames {
    std::filesystem::path CurResult;   // "~CurTZ.tmp"
    std::filesystem::path FltResult;   // "~FltTZ.tmp"
    std::filesystem::path TempResult;  // "~TempTZ.tmp"
    std::filesystem::path TempResult2; // "~TempTZ2.tmp"
    std::filesystem::path LastProj;    // "LastProj.tmp"
    std::filesystem::path LastBat;     // "LastBat.tmp"
    std::filesystem::path FltCheck;    // "~FltCheck.htm"
    std::filesystem::path HelpFile;    // "zodor.uda"
    std::filesystem::path MediaTemplate;
    std::filesystem::path CompTemplate;
};

class TWorkbench {
public:
    TProgramFolder Folder;
    TWorkingNames Names;
    std::string CurrentIssue;
    // The bet editor's content in bracket form.
    std::string CurrentCompound;
};

}  // namespace velquor
