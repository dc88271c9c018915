/*
 * Turns the argument list into an Options value or a single error message. ParseCommandLine walks
 * the arguments once and stores each value as it meets it, while the two number helpers check
 * syntax and range. The mode is chosen only after that walk, so flags may come in any order. A
 * failed parse can leave the options partly filled, so they are of use only when it returns true.
 * The ranges in the help text are written by hand and must be changed together with the checks and
 * with Limits.h.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/Limits.h"
#include "engine/core/QuotedText.h"

namespace app {

namespace {

// from_chars stops at the first character it can't use and reports overflow and empty text through
// ec. Comparing p with the end of the text then refuses trailing characters: "60fps" stops at the
// f and fails. Both bounds are inclusive.
bool ParseInt(std::string_view text, long long min, long long max, long long& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // ec is tested first because out is left unset when nothing was parsed, and some callers pass
    // an uninitialised variable.
    return ec == std::errc() && p == text.data() + text.size() && out >= min && out <= max;
}

// "inf" and "nan" are numbers to strtod, and never a sensible amount of anything.
bool ParseDouble(std::string_view text, double min, double max, double& out) {
    // strtod reads up to a null character, which a string_view doesn't promise, so the text is
    // copied into a string first.
    std::string s(text);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // For empty text strtod leaves end at the start, which is also the end, so emptiness needs its
    // own test. "1.5s" fails because end stops at the s, and a number too large for a double comes
    // back infinite and fails isfinite.
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out) && out >= min &&
           out <= max;
}

}  // namespace

// The raw string starts right after its opening bracket, so the text has no blank first line, and
// the line breaks and columns here are printed as they stand.
std::string HelpText() {
    return R"(vorgatha: a first-person horror game in two episodes.

Usage:
  vorgatha                                 open the game window on the main menu
  vorgatha --scene NAME                    open the window straight into a scene
                                           (menu, Episode_1, Episode_2)
  vorgatha --headless --play FILE          play a script with no window and no sound device
  vorgatha --screenshot OUT.png            render a frame off-screen and write it as PNG
           [--scene NAME] [--after SECONDS] [--size WxH] [--gles]
  vorgatha --check-content                 check every scene, prefab and translation table
  vorgatha --help                          show this text

Options for every mode:
  --data-dir DIR             where saved values, analytics.jsonl and debug.log live
                             (default: $XDG_DATA_HOME/vorgatha or ~/.local/share/vorgatha)
  --content DIR              the content folder (default: found beside the binary)
  --seed N                   fix the random generator, so a run can be repeated exactly
  --system-language NAME     act as if the system language were NAME (e.g. Ukrainian, it_IT)
  --events FILE              write the JSON-lines event log to FILE (headless default: stdout)
  --fps N                    frames per second of a headless run (default 60)
  --gles                     render with OpenGL ES 3.0, as a phone does
  --verbose                  show debug lines on standard error

Numbers are bounded: --after and a script's wait take 0 to 3600 seconds, frames 0 to 3600000.

Exit status: 0 on success, 1 when a play script's expectation fails or content has problems,
2 for a bad command line, a bad play-script line or an event log that could not be written,
128 + the signal's number when SIGINT or SIGTERM stopped the run.
)";
}

// argc must be at least 1, since the program name is skipped. An option given twice keeps the
// later value: "--fps 30 --fps 90" gives 90. Fields no argument names keep what the caller put in
// them.
bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error) {
    bool headless = false, checkContent = false, help = false;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        // Takes the next argument as this option's value and moves i onto it, so the loop doesn't
        // read it again as an option. An argument that starts with two dashes counts as a missing
        // value: "--play --headless" complains about --play. A negative number has one dash, so
        // "--fps -5" gets through here and is refused by the range check.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                error = std::string(a) + " needs a value; see vorgatha --help";
                return false;
            }
            v = args[++i];
            // An empty folder or file name would quietly mean the default one.
            if (v.empty()) {
                error = std::string(a) + " needs a value, not an empty one; see vorgatha --help";
                return false;
            }
            return true;
        };
        auto quoted = [](std::string_view text) { return engine::Quoted(text); };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--check-content") {
            checkContent = true;
        } else if (a == "--gles") {
            out.gles = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--play") {
            if (!value(v)) return false;
            out.playFile = v;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            out.scene = v;
        } else if (a == "--events") {
            if (!value(v)) return false;
            out.eventsFile = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            out.dataDir = v;
        } else if (a == "--content") {
            if (!value(v)) return false;
            out.contentDir = v;
        } else if (a == "--system-language") {
            if (!value(v)) return false;
            out.systemLanguage = v;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long long seed;
            // The value is parsed as signed, so the upper bound is the signed maximum and the cast
            // to unsigned below can't change it.
            if (!ParseInt(v, 0, INT64_MAX, seed)) {
                error = "--seed takes a whole number of 0 or more, not " + quoted(v);
                return false;
            }
            out.seed = static_cast<std::uint64_t>(seed);
        } else if (a == "--fps") {
            if (!value(v)) return false;
            long long fps;
            if (!ParseInt(v, 1, 1000, fps)) {
                error = "--fps takes a whole number from 1 to 1000, not " + quoted(v);
                return false;
            }
            out.fps = static_cast<int>(fps);
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            out.screenshotFile = v;
        } else if (a == "--after") {
            if (!value(v)) return false;
            if (!ParseDouble(v, 0.0, kMaxSeconds, out.after)) {
                error = fmt::format("--after takes seconds from 0 to {:g}, not {}", kMaxSeconds,
                                    quoted(v));
                return false;
            }
        } else if (a == "--size") {
            if (!value(v)) return false;
            // "1280x720" is split at index 4 into 1280 and 720. Only the first x splits, so
            // "640x480x2" leaves "480x2" as the height, which ParseInt refuses. The options get
            // the size only when both halves pass.
            std::size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string_view::npos || !ParseInt(v.substr(0, x), 16, 8192, w) ||
                !ParseInt(v.substr(x + 1), 16, 8192, h)) {
                error =
                    "--size takes WIDTHxHEIGHT in pixels from 16 to 8192, such as 1280x720, "
                    "not " +
                    quoted(v);
                return false;
            }
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
        } else {
            error = "unknown argument " + quoted(a) + "; see vorgatha --help";
            return false;
        }
    }

    // The bools count as 0 or 1, and a screenshot is recognised by its file name, which can't be
    // given empty. With --headless and --screenshot together the sum is 2, which is refused below.
    const int modes = int(headless) + int(checkContent) + int(!out.screenshotFile.empty());
    // Help is tested first, so it wins over modes that clash and over a missing play script. A bad
    // argument still fails, because the loop has returned by then.
    if (help) {
        out.mode = Options::Mode::Help;
    } else if (modes > 1) {
        error = "--headless, --screenshot and --check-content are separate modes; give one of them";
        return false;
    } else if (headless) {
        if (out.playFile.empty()) {
            error = "--headless needs a play script: vorgatha --headless --play FILE";
            return false;
        }
        out.mode = Options::Mode::Headless;
    } else if (checkContent) {
        out.mode = Options::Mode::CheckContent;
    } else if (!out.screenshotFile.empty()) {
        out.mode = Options::Mode::Screenshot;
    } else if (!out.playFile.empty()) {
        error = "--play runs with --headless: vorgatha --headless --play FILE";
        return false;
    }
    // When none of the branches above applies, the mode stays as the caller passed it, which is
    // Window for a fresh Options.
    return true;
}

}  // namespace app
