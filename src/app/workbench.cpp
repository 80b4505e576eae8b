#include "app/workbench.h"

#include "data/starting_history.h"

namespace velquor {

void TWorkbench::ApplyConfig() {
    Options = TConfigValues::Read(*Config, Folder);
    if (UndoList) {
        UndoList->SetEnabled(Options.ReDo);
        UndoList->SetCapacity(Options.RedoTimes);
    }
}

void TWorkbench::CreateStores() {
    CurrentStore = std::make_unique<TChipStream>();
    FilterStore = std::make_unique<TChipStream>();
    UndoList = std::make_unique<TUnDoList>(Folder.Root(), *CurrentStore);
}

std::unique_ptr<TChipStream> TWorkbench::CreateStore(const std::filesystem::path& name) const {
    if (CurrentStore && !name.empty() && name == Names.CurResult)
        return std::make_unique<TChipStream>(*CurrentStore);
    if (FilterStore && !name.empty() && name == Names.FltResult)
        return std::make_unique<TChipStream>(*FilterStore);
    return std::make_unique<TChipStream>(name);
}

bool TWorkbench::OpenDatabase(std::string& error) {
    const auto file = Folder.ProgramPath(kDatabaseFile);
    std::error_code ec;
    const bool isNew = !std::filesystem::exists(file, ec);
    auto db = std::make_unique<TdmLottery>();
    if (!db->OpenDatabase(file)) {
        error = "对不起，无法打开彩票数据库 " + file.string() + "（" + db->LastError() + "）！";
        return false;
    }
    try {
        db->UpgradeSchema();
    } catch (const TDbError& e) {
        error =
            "对不起，彩票数据库 " + file.string() + " 无法升级（" + std::string(e.what()) + "）！";
        return false;
    }
    if (isNew) {
        // A new database starts with the draw history the program folder was
        // given; a user who later clears the issues does not get it back.
        std::filesystem::path source = Folder.Root();
        if (!std::filesystem::is_directory(source / kHistoryFolder, ec))
            source = InstalledShareFolder();
        const TStartingHistory history = ImportStartingHistory(*db, source);
        if (!history.Error.empty()) StartupNotes.push_back(history.Error);
    }
    Db = std::move(db);
    return true;
}

} // namespace velquor
