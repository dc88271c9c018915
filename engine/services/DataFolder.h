#pragma once
// Where the player's saved values, analytics, advertising id and debug log live.

#include <filesystem>
#include <string_view>

namespace engine::services {

// The places a data folder can come from, in order of precedence. Empty means not given.
struct DataFolderSources {
    std::string_view given;        // The app's --data-dir.
    std::string_view xdgDataHome;  // $XDG_DATA_HOME.
    std::string_view home;         // $HOME, or the account's home folder when $HOME is unset.
};

// `given` as an absolute path, else $XDG_DATA_HOME/vorgatha, else ~/.local/share/vorgatha. A
// relative $XDG_DATA_HOME is ignored, as the base-directory convention says. Throws
// std::runtime_error when none of the three is usable.
std::filesystem::path ResolveDataFolder(const DataFolderSources& sources);

// The same, reading the environment and the account database.
std::filesystem::path ResolveDataFolder(std::string_view given);

// Creates the folder and its parents. Returns false, with one log line, when that fails; the game
// goes on without saving rather than refusing to start.
bool CreateDataFolder(const std::filesystem::path& folder);

}  // namespace engine::services
