#include "app/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace velquor {

namespace fs = std::filesystem;

namespace {
std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}
} // namespace

fs::path TProgramFolder::Locate(const std::optional<std::string>& homeOption) {
    if (homeOption && !homeOption->empty()) return fs::absolute(*homeOption).lexically_normal();
    if (auto v = Env("VELQUOR_HOME")) return fs::absolute(*v).lexically_normal();
    if (auto xdg = Env("XDG_DATA_HOME")) return fs::absolute(fs::path(*xdg) / "velquor");
    if (auto home = Env("HOME")) return fs::path(*home) / ".local" / "share" / "velquor";
    return fs::absolute("velquor-data");
}

bool TProgramFolder::Prepare(std::string& error) const {
    std::error_code ec;
    fs::create_directories(root_, ec);
    if (ec || !fs::is_directory(root_)) {
        error = "对不起，无法创建程序目录：" + root_.string();
        return false;
    }
    fs::create_directories(root_ / "User", ec);  // the default folder of schemes and results
    ec.clear();
    const fs::path share = InstalledShareFolder();
    if (share.empty()) return true;
    for (auto it = fs::recursive_directory_iterator(share, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), share, ec);
        if (ec) break;
        if (rel.filename().string().starts_with('.')) continue;
        const fs::path target = root_ / rel;
        if (it->is_directory())
            fs::create_directories(target, ec);
        else if (!fs::exists(target))
            fs::copy_file(it->path(), target, ec);
        ec.clear(); // a file that cannot be copied is not fatal
    }
    return true;
}

fs::path TProgramFolder::ProgramPath(std::string_view relative) const {
    std::string name(relative);
    for (char& c : name)
        if (c == '\\') c = '/';
    const fs::path p(name);
    if (p.is_absolute()) return p;
    return root_ / p;
}

fs::path InstalledShareFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path().parent_path() / "share" / "velquor";
        if (fs::is_directory(beside, ec)) return beside;
    }
    for (const char* dir : {VELQUOR_SHARE_DIR, VELQUOR_SOURCE_SHARE_DIR})
        if (fs::is_directory(dir, ec)) return dir;
    return {};
}

} // namespace velquor
