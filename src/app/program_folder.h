// The program folder: the user's data home where configuration, database,
// results and temporary files live.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velquor {

class TProgramFolder {
public:
    TProgramFolder() = default;
    explicit TProgramFolder(std::filesystem::path root) : root_(std::move(root)) {}

    // --home DIR, else VELQUOR_HOME, else $XDG_DATA_HOME/velquor, else
    // ~/.local/share/velquor.
    static std::filesystem::path Locate(const std::optional<std::string>& homeOption);

    // Creates the folder when missing and copies in the installed files it
    // lacks. False with a message when the folder cannot be made.
    bool Prepare(std::string& error) const;

    const std::filesystem::path& Root() const { return root_; }
    // A relative name of the program ("Data\derud.db" or "Data/derud.db")
    // made absolute against the folder; an absolute name stays as it is.
    std::filesystem::path ProgramPath(std::string_view relative) const;

private:
    std::filesystem::path root_;
};

// Where the files installed beside the program are (matrix library,
// templates, pictures); empty when there is no such folder.
std::filesystem::path InstalledShareFolder();

} // namespace velquor
