/*
 * Sets up the workbench at start: locates and prepares the program folder, fixes the paths of the
 * help, temporary and template files, creates the stores and opens the configuration. A
 * configuration that fails to load is first copied aside under the first free ".bad" name, then
 * rewritten with whatever could be read, and each outcome becomes a startup note. Notes go to the
 * workbench's list and to the innermost TStartupNoteListener of the calling thread. Listeners
 * nest: each one restores the previous listener when it is destroyed.
 */
#include "app/lottery_init.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "core/ext_ini_file.h"

namespace velquor {

namespace fs = std::filesystem;

namespace {

// The innermost listener of this thread; while null, notes only go to the workbench's list.
thread_local TStartupNoteListener* tListener = nullptr;

bool SameContent(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const auto size = fs::file_size(a, ec);
    // The sizes are compared first, so files of different lengths, or files whose size cannot be
    // read, give false without being read.
    if (ec || fs::file_size(b, ec) != size || ec) return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    std::vector<char> ba(1 << 16), bb(1 << 16);
    while (fa && fb) {
        fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
        fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
        if (fa.gcount() != fb.gcount() ||
            std::memcmp(ba.data(), bb.data(), static_cast<size_t>(fa.gcount())) != 0)
            return false;
    }
    // Equal only when every 64 KiB block matched and both streams reached their end without a read
    // error.
    return !fa.bad() && !fb.bad() && fa.eof() && fb.eof();
}

// Copies file to a name that nothing holds yet (not even a dangling link).
// False when the name is taken or the copy cannot be written whole.
bool CopyToNewFile(const fs::path& file, const fs::path& copy) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // O_CREAT with O_EXCL fails if the name exists in any form, including a symbolic link, so no
    // file is ever overwritten or written through a link.
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    while (ok && in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const char* p = buffer.data();
        // write may take fewer bytes than asked, so the loop repeats until the block is out; a
        // result of 0 or -1 ends it as a failure.
        for (auto left = static_cast<size_t>(in.gcount()); ok && left > 0;) {
            const ssize_t n = ::write(fd, p, left);
            ok = n > 0;
            if (ok) {
                p += n;
                left -= static_cast<size_t>(n);
            }
        }
    }
    // fsync puts the copy on disk before the damaged original is rewritten. A failed close also
    // counts as a failure, and a partial copy is removed so its name is free again.
    ok = ok && !in.bad() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        std::error_code ec;
        fs::remove(copy, ec);
    }
    return ok;
}

// A damaged configuration is kept beside it as "derud.ini.bad", else
// ".bad.1", ".bad.2", ...: the first free name, so that no earlier copy is
// lost. A copy already holding the same bytes serves again. Empty when no
// copy could be made.
fs::path KeepCopy(const fs::path& file) {
    constexpr int kMaxCopies = 1000;
    // For example, if ".bad" holds other bytes and ".bad.1" is free, the copy goes to ".bad.1".
    // Links and anything that is not a regular file are skipped.
    for (int n = 0; n < kMaxCopies; ++n) {
        const fs::path copy = file.string() + ".bad" + (n > 0 ? "." + std::to_string(n) : "");
        std::error_code ec;
        const auto status = fs::symlink_status(copy, ec);
        if (status.type() != fs::file_type::not_found) {
            if (!ec && fs::is_regular_file(status) && SameContent(file, copy)) return copy;
            continue;
        }
        if (CopyToNewFile(file, copy)) return copy;
        // If the copy failed while the name is still free, the cause was not the name, so further
        // names are not tried; if the name was taken meanwhile, the next one is.
        if (fs::symlink_status(copy, ec).type() == fs::file_type::not_found) return {};
    }
    return {};
}

void Note(TWorkbench& workbench, std::string note) {
    // The listener hears the note before it is moved into the list.
    TStartupNoteListener::Tell(note);
    workbench.StartupNotes.push_back(std::move(note));
}

// A damaged configuration is read for what it still holds; the file keeps
// only those lines from then on, its old content kept in a copy beside it.
void OpenConfig(TWorkbench& workbench) {
    const auto file = workbench.Folder.ProgramPath(kConfigFileName);
    auto config = std::make_unique<TExtIniFile>(file);
    // A non-empty load error means the file was either refused, so defaults are used, or damaged,
    // so the unreadable lines were skipped.
    if (!config->LoadError().empty()) {
        const std::string what = "配置文件 " + file.string() +
                                 (config->Refused() ? " 无法读取（" : " 已损坏（") +
                                 config->LoadError() + "）";
        const std::string use =
            config->Refused() ? "使用默认设置" : "已略去无法读取的行，其余设置照常使用";
        // The copy is made before Save so that the old content survives the rewrite.
        const fs::path copy = KeepCopy(file);
        if (copy.empty()) {
            // With no copy, the file is left untouched, and later saves of settings are refused
            // with this message.
            config->KeepFileAsItIs("对不起，配置文件 " + file.string() +
                                   " 已损坏且无法另存，设置不能保存！");
            Note(workbench, what + "，且无法另存；" + use + "，本次更改的设置不会保存。");
        } else if (!config->Save()) {
            Note(workbench, what + "，" + use + "；原文件另存为 " + copy.filename().string() +
                                "，配置文件未能改写。");
        } else {
            Note(workbench,
                 what + "，" + use + "；原文件另存为 " + copy.filename().string() + "。");
        }
    }
    // Installed before ApplyConfig so that the workbench applies this configuration.
    workbench.Config = std::move(config);
    workbench.ApplyConfig();
}

} // namespace

// Becomes the thread's innermost listener. Listeners must be destroyed in reverse order of
// creation on the same thread, because each destructor restores the pointer it replaced.
TStartupNoteListener::TStartupNoteListener(std::function<void(const std::string&)> hear)
    : hear_(std::move(hear)), previous_(tListener) {
    tListener = this;
}

TStartupNoteListener::~TStartupNoteListener() {
    tListener = previous_;
}

void TStartupNoteListener::Tell(const std::string& note) {
    // Without a listener, or with an empty function, the note is only kept in the list.
    if (tListener && tListener->hear_) tListener->hear_(note);
}

bool TLotteryInit::Run(TWorkbench& workbench, const std::optional<std::string>& homeOption,
                       std::string& error) {
    workbench.Folder = TProgramFolder(TProgramFolder::Locate(homeOption));
    // On failure only the folder is set and error holds the reason; no paths, stores or
    // configuration are made.
    if (!workbench.Folder.Prepare(error)) return false;
    const auto& f = workbench.Folder;
    auto& n = workbench.Names;
    n.HelpFile = f.ProgramPath("zodor.uda");
    n.HelpFolder = f.ProgramPath("Help");
    n.CurResult = f.ProgramPath("~CurTZ.tmp");
    n.FltResult = f.ProgramPath("~FltTZ.tmp");
    n.TempResult = f.ProgramPath("~TempTZ.tmp");
    n.TempResult2 = f.ProgramPath("~TempTZ2.tmp");
    n.LastProj = f.ProgramPath("LastProj.tmp");
    n.LastBat = f.ProgramPath("LastBat.tmp");
    n.FltCheck = f.ProgramPath("~FltCheck.htm");
    n.MediaTemplate = f.ProgramPath("Data\\ZCMTSet.mtm");
    n.CompTemplate = f.ProgramPath("Data\\ZCCompSet.mtm");
    workbench.CreateStores();
    // Opened last, after the folder and the stores exist, since its notes and ApplyConfig act on
    // the workbench.
    OpenConfig(workbench);
    return true;
}

} // namespace velquor
