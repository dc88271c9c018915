/*
 * Chooses the folder for saved data and creates it. The overload taking a single path gathers the
 * environment and account values, then leaves the choice to the other, which reads only what it is
 * passed and the current directory.
 */
#include "engine/services/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/core/QuotedText.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace engine::services {

namespace fs = std::filesystem;

fs::path ResolveDataFolder(const DataFolderSources& sources) {
    // A relative path is taken from the current directory and tidied: "saves/../data" in /home/p
    // becomes /home/p/data.
    if (!sources.given.empty()) return fs::absolute(fs::path(sources.given)).lexically_normal();
    fs::path xdg(sources.xdgDataHome);
    if (xdg.is_absolute()) return xdg / "vorgatha";
    fs::path home(sources.home);
    if (home.is_absolute()) return home / ".local" / "share" / "vorgatha";
    throw std::runtime_error(
        "no folder for saved data: neither XDG_DATA_HOME nor HOME names an absolute folder; "
        "set one of them or pass --data-dir DIR");
}

fs::path ResolveDataFolder(std::string_view given) {
    auto env = [](const char* name) -> std::string_view {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
    std::string home(env("HOME"));
    if (home.empty()) {
        // Services started without a login environment still have an account with a home.
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf returns -1 when it has no fixed limit, hence the fallback size.
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        // A return of 0 with found still null means the account has no entry. pw_dir points into
        // buffer, so it is copied into home before buffer goes.
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir) {
            home = found->pw_dir;
        }
    }
    // The sources hold views only, so home must outlive this call.
    return ResolveDataFolder(DataFolderSources{given, env("XDG_DATA_HOME"), home});
}

bool CreateDataFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // create_directories also returns false for a folder that already exists, so its result is
    // ignored and the outcome is checked here.
    if (error || !fs::is_directory(folder)) {
        LogError(
            "Cannot create the data folder {}: {}. Saves and logs will not be kept this run; "
            "check the folder's permissions or pass --data-dir DIR.",
            Shortened(folder.string()),
            error ? error.message() : "a file of that name is in the way");
        return false;
    }
    return true;
}

}  // namespace engine::services
