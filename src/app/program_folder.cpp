#include "app/program_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace velquor {

namespace fs = std::filesystem;

namespace {
std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}
// A free name beside the file: "name (data).ext", then "name (data 2).ext"...
fs::path FreeName(const fs::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        const std::string mark = n == 1 ? " (data)" : " (data " + std::to_string(n) + ")";
        fs::path candidate =
            file.parent_path() / (file.stem().string() + mark + file.extension().string());
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

bool SameContent(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (!fs::is_regular_file(a, ec) || !fs::is_regular_file(b, ec) ||
        fs::file_size(a, ec) != fs::file_size(b, ec) || ec)
        return false;
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

// Moves what "from" holds into "to": entries "to" lacks are moved, folders
// are merged, a file "to" already has stays there; the one from "from" is
// dropped when it is the same and moved in under a free name otherwise.
// "from" is removed once empty.
void MergeFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    std::vector<fs::path> entries;
    for (auto it = fs::directory_iterator(from, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        entries.push_back(it->path());
    for (const fs::path& entry : entries) {
        const fs::path target = to / entry.filename();
        ec.clear();
        const auto there = fs::symlink_status(target, ec);
        if (!fs::exists(there)) {
            fs::rename(entry, target, ec);
        } else if (fs::is_directory(there) && fs::is_directory(fs::symlink_status(entry, ec))) {
            MergeFolder(entry, target);
        } else if (SameContent(entry, target)) {
            fs::remove(entry, ec);
        } else {
            fs::rename(entry, FreeName(target), ec);
        }
    }
    ec.clear();
    if (fs::is_empty(from, ec) && !ec) fs::remove(from, ec);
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
    // Earlier versions kept the templates in "data/" beside "Data/": one
    // folder, "Data/", holds them now. On a file system that ignores case
    // the two are one already.
    const fs::path lower = root_ / "data", upper = root_ / "Data";
    if (fs::is_directory(fs::symlink_status(lower, ec)) &&
        !(fs::exists(upper, ec) && fs::equivalent(lower, upper, ec)))
        MergeFolder(lower, upper);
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
