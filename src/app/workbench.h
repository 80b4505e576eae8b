// The program's state that the design's windows share: one object, created by
// the main window or by velquor-cli and passed to what needs it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/program_folder.h"
#include "bets/chip_stream.h"
#include "bets/un_do_list.h"
#include "core/settings.h"
#include "data/ado_base.h"

namespace velquor {

class TFilterRunHost;

struct TWorkingNames {
    std::filesystem::path CurResult;   // "~CurTZ.tmp"
    std::filesystem::path FltResult;   // "~FltTZ.tmp"
    std::filesystem::path TempResult;  // "~TempTZ.tmp"
    std::filesystem::path TempResult2; // "~TempTZ2.tmp"
    std::filesystem::path LastProj;    // "LastProj.tmp"
    std::filesystem::path LastBat;     // "LastBat.tmp"
    std::filesystem::path FltCheck;    // "~FltCheck.htm"
    std::filesystem::path HelpFile;    // "zodor.uda"
    std::filesystem::path HelpFolder;  // "Help": "<topic>.html" per window, from share/velquor/Help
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

    // The current result and the bets the last filter run removed. Their
    // content is replaced, never the objects: the undo history holds on to them.
    std::unique_ptr<TChipStream> CurrentStore;
    std::unique_ptr<TChipStream> FilterStore;
    std::unique_ptr<TUnDoList> UndoList;

    // The program's settings; the configuration file once it is open, else
    // values that live for this run only.
    std::unique_ptr<TSettings> Config = std::make_unique<TMemorySettings>();
    // The general settings as read at start or last applied.
    TConfigValues Options;
    // What start-up had to tell the user (an unreadable configuration, say).
    std::vector<std::string> StartupNotes;
    // The lottery database; open after OpenDatabase.
    std::unique_ptr<TdmLottery> Db;
    // The main window's part of a filter run (undo, redisplay, the closing
    // message), for runs started elsewhere; null without a main window.
    TFilterRunHost* ResultHost = nullptr;

    // Opens "Data/derud.db" in the program folder (made with the whole
    // schema when missing) and brings its schema up to date; false with the
    // reason when it cannot be opened.
    bool OpenDatabase(std::string& error);

    // Reads the general settings and applies them: the undo history's
    // state and depth among them.
    void ApplyConfig();

    // Both stores empty and a fresh undo history in the program folder.
    void CreateStores();
    // A store on a result file; the working names of the two stores give a
    // copy of that store instead of what is on disk.
    std::unique_ptr<TChipStream> CreateStore(const std::filesystem::path& name) const;
};

} // namespace velquor
