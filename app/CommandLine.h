#pragma once
// The command line of the game binary. Every mode takes --data-dir, --seed, --system-language,
// --events and --content.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    enum class Mode { Window, Headless, Screenshot, CheckContent, Help };
    Mode mode = Mode::Window;
    std::string scene;
    std::string playFile;
    std::string eventsFile;
    std::string dataDir;
    std::string contentDir;
    std::string systemLanguage;
    std::optional<std::uint64_t> seed;
    int fps = 60;
    std::string screenshotFile;
    double after = 0.0;
    int width = 1280;
    int height = 720;
    bool gles = false;
    bool verbose = false;
    // --record: the play script the window writes of what the player does.
    std::string recordFile;
};

// Fills `out` from the arguments; on a bad argument returns false with a message that names it and
// says what to do.
bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error);
std::string HelpText();

}  // namespace app
