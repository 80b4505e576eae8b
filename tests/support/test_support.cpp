/*
 * Implements the shared test helpers: a temporary folder that deletes itself, a scoped file size
 * limit for the whole process, a sorted folder listing, CLI runs inside the process, and
 * conversions between texts and a TChipStream. It also installs a googletest global environment
 * that points VELQUOR_HOME at a fresh temporary folder.
 */
#include "support/test_support.h"

#include "cli/cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include <sys/resource.h>

#include <fstream>
#include <random>
#include <sstream>

namespace velquor::testing {

// Two random numbers make a name clash between runs unlikely. create_directories does not fail if
// the folder already exists.
TTempDir::TTempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("velquor-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TTempDir::~TTempDir() {
    std::error_code ec;
    // The error_code overload stops a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

TFileSizeLimit::TFileSizeLimit(uint64_t bytes) {
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process. The previous handler is kept for the destructor.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    oldSoft_ = limit.rlim_cur;
    // Only the soft limit is lowered, and the hard limit is kept.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Undoes the constructor by restoring the old soft limit and then the old SIGXFSZ handler.
TFileSizeLimit::~TFileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = oldSoft_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler_);
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TCliRun Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    // Captures both streams so that a test sees the status, the output and the errors of one run
    // together.
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

TChipStream StoreOf(const std::vector<std::string>& texts) {
    TChipStream s;
    for (const auto& t : texts) s.AddText(t);
    return s;
}

std::vector<std::string> TextsOf(const TChipStream& store) {
    std::vector<std::string> list;
    store.GetTextList(list, false);
    return list;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace velquor::testing

namespace velquor::testing {
namespace {

// Engine and command tests never touch the user's own program folder: a
// program folder that is not named explicitly is a fresh one for the run.
class TTempHomeEnvironment : public ::testing::Environment {
public:
    // The last argument of setenv overwrites any VELQUOR_HOME inherited from the environment.
    void SetUp() override { setenv("VELQUOR_HOME", home_.Path().c_str(), 1); }

private:
    TTempDir home_;
};

// Registering during static initialization makes the environment apply to every test in the
// binary, and googletest takes ownership of the object.
[[maybe_unused]] ::testing::Environment* const kTempHome =
    ::testing::AddGlobalTestEnvironment(new TTempHomeEnvironment);

} // namespace
} // namespace velquor::testing
