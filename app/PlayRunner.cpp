/*
 * Keeps two tables of named commands, one for actions and one for what follows `expect`, and plays
 * a parsed script against them. Run resolves and checks each line through Find before the first
 * frame, then starts the lines in order and steps the runtime by one fixed frame for as long as
 * the current line's poll gives nullopt. The constructor fills both tables with closures that
 * capture the runner, so a runner has to stay where it was built. Object paths are looked up when
 * a line starts, not when it is checked, since an earlier line may load the scene they are in.
 */
#include "app/PlayRunner.h"

#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "app/Limits.h"
#include "app/StopSignal.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/QuotedText.h"
#include "engine/input/InputTypes.h"

namespace app {

// The whole text has to be one number: strtod stops at the first character it cannot use, so "12x"
// leaves `end` short of the end and fails. An empty text needs its own test, because there `end`
// already equals the end. "inf", "nan" and an overflow such as "1e999" fail on isfinite. `out` is
// written even when the result is false.
bool ParseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

namespace {

// An optional that holds an empty string, which means finished; an optional that holds nothing
// means still going. The two must not be mixed up when writing a poll.
std::optional<std::string> Done() {
    return std::string();
}
// Gives its result at the first poll, so a command that returns this takes no frame. The result is
// worked out before the poll exists, so the world is judged at the moment the line starts.
PlayRunner::Poll Immediately(std::string result) {
    return [result] { return std::optional<std::string>(result); };
}

// Every number a script gives is bounded, so that none turns into a run that never ends or into
// nothing at all.
std::string CheckNumber(const std::string& text, const char* what, double min, double max) {
    double v;
    // The range includes both ends. Parsing comes first and refuses NaN, which would slip through
    // both comparisons.
    if (!ParseNumber(text, v) || v < min || v > max)
        return fmt::format("{} must be a number from {:.0f} to {:.0f}, not {}", what, min, max,
                           engine::Quoted(text));
    return "";
}

// Returns "" for a known name. The hold, release and tap commands dereference KeyFromName without
// a test and rely on this check having passed first.
std::string CheckKey(const std::string& name) {
    if (engine::KeyFromName(name)) return "";
    // The examples are the names themselves, so the hint can never suggest one that is refused.
    using engine::Key;
    std::string examples;
    for (Key key : {Key::J, Key::Digit1, Key::Space, Key::LeftShift, Key::Escape})
        examples += (examples.empty() ? "" : ", ") + std::string(engine::KeyName(key));
    return "unknown key " + engine::Quoted(name) +
           " (keys are named as on the keyboard: " + examples + ")";
}

}  // namespace

PlayRunner::PlayRunner(Runtime& runtime, double frameSeconds)
    : runtime_(runtime), frameSeconds_(frameSeconds), player_(runtime.world()) {
    AddBuiltins();
    AddPlayerCommands();
    AddHudExpectations();
}

// A name already in the table gets the new command in place of the old one. Run keeps pointers
// into this map; adding another name leaves them valid because map nodes do not move.
void PlayRunner::Add(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

// A table of its own lets one name, such as `scene`, be both a command and an expectation. The
// argument limits leave out the expectation's name, but `line.args` still holds it at index 0, so
// the callbacks read their first argument at index 1.
void PlayRunner::AddExpectation(const std::string& what, Command command) {
    expectations_[what] = std::move(command);
}

void PlayRunner::Frame() {
    runtime_.Frame(frameSeconds_);
}

// Returns the command for a line, or nullptr with `error` filled. The count is settled before
// `check` runs, because the check and start callbacks index `args` without testing that the
// required ones are there.
const PlayRunner::Command* PlayRunner::Find(const ScriptLine& line, std::string& error) const {
    const std::map<std::string, Command>* table = &commands_;
    std::string name = line.command;
    std::size_t skip = 0;
    if (line.command == "expect") {
        if (line.args.empty()) {
            error = "expect needs what to expect: one of";
            for (const auto& [n, c] : expectations_) error += " " + n;
            return nullptr;
        }
        table = &expectations_;
        name = line.args[0];
        // One for the expectation's name, which is not counted as an argument: `expect position A
        // 1 2 3` has five args and counts as four, within the 4 to 5 allowed. The same value picks
        // the wording of the unknown-name message below.
        skip = 1;
    }
    auto it = table->find(name);
    if (it == table->end()) {
        error = "unknown " + std::string(skip ? "expectation " : "command ") +
                engine::Quoted(name) + "; known:";
        for (const auto& [n, c] : *table) error += " " + n;
        return nullptr;
    }
    const Command& c = it->second;
    // Cannot wrap below zero, since `skip` is 1 only after `args` was found not empty.
    std::size_t count = line.args.size() - skip;
    if (count < c.minArgs || count > c.maxArgs) {
        error = "wrong number of arguments; usage: " + c.usage;
        return nullptr;
    }
    if (c.check) {
        error = c.check(line);
        if (!error.empty()) return nullptr;
    }
    return &c;
}

// Besides 0, 1 and 2 it returns 128 plus the signal number when a stop signal ends the run, the
// way a shell reports it: signal 2 gives 130. That return skips the summary.
int PlayRunner::Run(const PlayScript& script) {
    // Every line is checked before anything runs, so a typo on the last line costs no time.
    std::vector<const Command*> commands;
    for (const ScriptLine& line : script.lines) {
        std::string error;
        const Command* c = Find(line, error);
        if (!c) {
            engine::LogError("{}:{}: {}", script.file, line.number, error);
            return 2;
        }
        commands.push_back(c);
    }
    // The wall clock is read for the summary alone; nothing the game does depends on it.
    const auto start = std::chrono::steady_clock::now();
    long frames = 0;
    int status = 0;
    for (std::size_t i = 0; i < script.lines.size() && status == 0; ++i) {
        const ScriptLine& line = script.lines[i];
        // Starting may already act on the game, as `click` and `scene` do. The first poll comes
        // before any frame, so a row of expectations all look at the same frame.
        Poll poll = commands[i]->start(line);
        std::optional<std::string> result = poll();
        while (!result) {
            // Looked at before each frame, so a long `wait` can be stopped between two frames.
            if (int signal = StopSignal()) return 128 + signal;
            Frame();
            ++frames;
            result = poll();
        }
        // The first failure ends the run; later lines would act on a game that is not in the state
        // they expect.
        if (!result->empty()) {
            engine::LogError("{}:{}: {}: {}", script.file, line.number,
                             engine::Shortened(line.text), *result);
            status = 1;
        }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double played = static_cast<double>(frames) * frameSeconds_;
    engine::LogDebug(
        "{}: {} frames, {:.2f} s of play in {:.3f} s of wall time: {:.0f} game seconds "
        "per wall second",
        script.file, frames, played, wall, wall > 0.0 ? played / wall : 0.0);
    return status;
}

void PlayRunner::AddPlayerCommands() {
    // The player is driven only through the input a person has; a frozen player goes nowhere.
    auto target = [this](const std::string& path, engine::GameObject*& out) -> std::string {
        // On a missing object `out` becomes null and the message is returned, so callers must test
        // the message before they use `out`.
        out = runtime_.world().FindPath(path);
        return out ? "" : "there is no object " + path;
    };
    Add("goto", {"goto PATH [RADIUS]", 1, 2,
                 [](const ScriptLine& l) {
                     return l.args.size() < 2 ? ""
                                              : CheckNumber(l.args[1], "RADIUS", 0, kMaxRadius);
                 },
                 [this, target](const ScriptLine& line) -> Poll {
                     engine::GameObject* o = nullptr;
                     if (std::string error = target(line.args[0], o); !error.empty())
                         return Immediately(error);
                     // Used when the script gives no RADIUS. A given one has passed the check, so
                     // the result of ParseNumber needs no test here.
                     double radius = 1.0;
                     if (line.args.size() > 1) ParseNumber(line.args[1], radius);
                     return player_.GoTo(*o, static_cast<float>(radius));
                 }});
    Add("face", {"face PATH", 1, 1, nullptr, [this, target](const ScriptLine& line) -> Poll {
                     engine::GameObject* o = nullptr;
                     if (std::string error = target(line.args[0], o); !error.empty())
                         return Immediately(error);
                     return player_.Face(*o);
                 }});
    Add("interact",
        {"interact", 0, 0, nullptr, [this](const ScriptLine&) { return player_.Interact(); }});
    Add("hold", {"hold KEY", 1, 1, [](const ScriptLine& l) { return CheckKey(l.args[0]); },
                 [this](const ScriptLine& line) {
                     return player_.Hold(*engine::KeyFromName(line.args[0]));
                 }});
    Add("release", {"release KEY", 1, 1, [](const ScriptLine& l) { return CheckKey(l.args[0]); },
                    [this](const ScriptLine& line) {
                        return player_.Release(*engine::KeyFromName(line.args[0]));
                    }});
    Add("tap", {"tap KEY", 1, 1, [](const ScriptLine& l) { return CheckKey(l.args[0]); },
                [this](const ScriptLine& line) {
                    return player_.Tap(*engine::KeyFromName(line.args[0]));
                }});
    Add("eyes",
        {"eyes close|open", 1, 1,
         [](const ScriptLine& l) -> std::string {
             return l.args[0] == "close" || l.args[0] == "open" ? "" : "eyes takes close or open";
         },
         [this](const ScriptLine& line) {
             return player_.SetEyesClosed(line.args[0] == "close");
         }});
    AddExpectation(
        "position",
        {"expect position PATH X Y Z [TOL]", 4, 5,
         [](const ScriptLine& l) -> std::string {
             // Index 0 is the word `position` and index 1 the path, so X, Y and Z are at 2 to 4
             // and i - 2 picks the matching name for the message.
             const char* names[] = {"X", "Y", "Z"};
             for (std::size_t i = 2; i < 5; ++i) {
                 std::string e =
                     CheckNumber(l.args[i], names[i - 2], -kMaxCoordinate, kMaxCoordinate);
                 if (!e.empty()) return e;
             }
             return l.args.size() < 6 ? "" : CheckNumber(l.args[5], "TOL", 0, kMaxRadius);
         },
         [this](const ScriptLine& line) {
             double x, y, z, tolerance = 0.5;
             ParseNumber(line.args[2], x);
             ParseNumber(line.args[3], y);
             ParseNumber(line.args[4], z);
             if (line.args.size() > 5) ParseNumber(line.args[5], tolerance);
             return Immediately(engine::ScriptedPlayer::CheckPosition(
                 runtime_.world(), line.args[1], glm::vec3(x, y, z),
                 static_cast<float>(tolerance)));
         }});
}

void PlayRunner::AddHudExpectations() {
    // What the player reads: the last dialog and centre text the HUD wrote in the event log,
    // compared with the term's text in the current language. "-" stands for no text.
    auto expected = [this](const std::string& term) {
        return term == "-" ? std::string() : runtime_.services().translations().Lookup(term);
    };
    auto last = [this](const char* kind) -> std::optional<nlohmann::json> {
        std::vector<std::string> lines = runtime_.world().events().Lines();
        // From the newest line back, so the first match is the latest one and older texts are not
        // looked at. Each line has to be JSON, as parse throws on anything else.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            auto j = nlohmann::json::parse(*it);
            if (j.value("kind", "") == kind) return j;
        }
        return std::nullopt;
    };
    AddExpectation(
        "dialog",
        {"expect dialog TERM", 1, 1, nullptr, [expected, last](const ScriptLine& line) {
             // With "-" `want` is empty, and the line passes in three cases: no dialog was logged,
             // the last one is hidden, or its text is empty. A text that is not empty needs a
             // visible dialog with exactly that text.
             const std::string want = expected(line.args[1]);
             auto dialog = last("dialog");
             if (!dialog) return Immediately(want.empty() ? "" : "no dialog has been shown");
             if (dialog->value("hidden", false)) {
                 return Immediately(want.empty() ? "" : "the dialog is hidden");
             }
             const std::string shown = dialog->value("text", "");
             return Immediately(shown == want ? "" : "the dialog shows \"" + shown + "\"");
         }});
    AddExpectation(
        "center",
        {"expect center TERM", 1, 1, nullptr, [expected, last](const ScriptLine& line) {
             const std::string want = expected(line.args[1]);
             auto center = last("center");
             // No event at all counts as empty text, so "-" passes before the first centre text as
             // well as after an empty one.
             const std::string shown = center ? center->value("text", "") : std::string();
             return Immediately(shown == want ? "" : "the centre text is \"" + shown + "\"");
         }});
    AddExpectation(
        "saved",
        {"expect saved KEY VALUE", 2, 2, nullptr, [this](const ScriptLine& line) {
             const auto& saved = runtime_.services().saved();
             const std::string& key = line.args[1];
             const std::string& want = line.args[2];
             // Tested first because the loads below fall back to a default and could not tell a
             // missing key from a saved one.
             if (!saved.HasKey(key)) return Immediately("nothing is saved under " + key);
             // Compared as the player's settings are written: text, whole number or number.
             std::string text = saved.LoadText(key, "\x01");
             // The default did not come back, so the entry is text and is compared letter for
             // letter; an empty saved text ends up here too.
             if (text != "\x01")
                 return Immediately(text == want ? "" : key + " holds \"" + text + "\"");
             double number;
             if (!ParseNumber(want, number)) return Immediately(key + " holds a number, not text");
             // The whole number, or 0, is the default passed to LoadFloat, so one comparison
             // serves both kinds. The tolerance absorbs float rounding: 0.7 as a float is about
             // 0.69999999.
             const double held = saved.LoadFloat(key, static_cast<float>(saved.LoadInt(key, 0)));
             return Immediately(
                 std::abs(held - number) < 1e-4 ? "" : key + " holds " + std::to_string(held));
         }});
}

void PlayRunner::AddBuiltins() {
    // A picture of the frame a person would see now, for the one reading the run afterwards. The
    // first one opens an off-screen display; drawing changes nothing the game does.
    Add("screenshot",
        {"screenshot FILE.png", 1, 1, nullptr, [this](const ScriptLine& line) {
             // Opened by the first screenshot line and kept in render_, so later ones draw to the
             // same display.
             if (!render_) {
                 engine::gl::DeviceSettings settings;
                 settings.offscreen = true;
                 render_ = runtime_.OpenDisplay(settings);
                 if (!render_) return Immediately("no off-screen display could be opened");
             }
             const glm::ivec2 size = runtime_.ui().screenSize();
             return Immediately(render_->Screenshot(line.args[0], size.x, size.y)
                                    ? ""
                                    : "the screenshot could not be written to " + line.args[0]);
         }});

    Add("scene", {"scene NAME", 1, 1,
                  [](const ScriptLine& l) -> std::string {
                      return l.args[0].empty() ? "NAME is a scene's name, not an empty text" : "";
                  },
                  [this](const ScriptLine& line) -> Poll {
                      std::string name = line.args[0];
                      // Read before LoadScene so that the load is seen however soon it happens. A
                      // count, unlike a name, can also tell a reload of the scene that is already
                      // active.
                      std::uint64_t before = runtime_.scenes().loadCount();
                      runtime_.scenes().LoadScene(name);
                      // Shared because std::function copies its callable, and every copy of the
                      // poll has to go on from the same count.
                      auto waited = std::make_shared<int>(0);
                      return [this, name, before, waited]() -> std::optional<std::string> {
                          if (runtime_.scenes().loadCount() != before) return Done();
                          // Allows two frames: the polls find 0, 1 and 2 here, and the third one
                          // fails. The load count is tested first, so a scene that came up during
                          // the second frame still passes.
                          if ((*waited)++ > 1)
                              return "scene " + name +
                                     " did not load (its problems are listed above)";
                          return std::nullopt;
                      };
                  }});

    // Makes a poll that is done after exactly `frames` frames. With 3 the polls find 3, 2 and 1
    // left and each lets a frame run, then find 0 and finish; with 0 the first poll finishes at
    // once.
    auto frameCounter = [](long frames) -> Poll {
        auto left = std::make_shared<long>(frames);
        return [left]() -> std::optional<std::string> {
            if ((*left)-- <= 0) return Done();
            return std::nullopt;
        };
    };
    Add("wait",
        {"wait SECONDS", 1, 1,
         [](const ScriptLine& l) { return CheckNumber(l.args[0], "SECONDS", 0, kMaxSeconds); },
         [this, frameCounter](const ScriptLine& line) {
             double seconds;
             ParseNumber(line.args[0], seconds);
             // Rounded to whole frames: with frames of 1/60 s, 0.5 s gives 30, 0.01 s gives 1 and
             // 0.005 s gives none.
             return frameCounter(std::lround(seconds / frameSeconds_));
         }});
    Add("frames", {"frames N", 1, 1,
                   [](const ScriptLine& l) { return CheckNumber(l.args[0], "N", 0, kMaxFrames); },
                   [frameCounter](const ScriptLine& line) {
                       double n;
                       ParseNumber(line.args[0], n);
                       // N may be written with a fraction, and lround takes halves away from zero,
                       // so 2.5 runs 3 frames.
                       return frameCounter(std::lround(n));
                   }});

    // The UI is pressed exactly where a person would press it; the UI says why when they could not.
    Add("click", {"click PATH", 1, 1, nullptr, [this](const ScriptLine& line) {
                      engine::GameObject* o = runtime_.world().FindPath(line.args[0]);
                      if (!o) return Immediately("there is no object " + line.args[0]);
                      return Immediately(runtime_.ui().Click(*o));
                  }});
    Add("slider", {"slider PATH VALUE", 2, 2,
                   [](const ScriptLine& l) {
                       return CheckNumber(l.args[1], "VALUE", -kMaxCoordinate, kMaxCoordinate);
                   },
                   [this](const ScriptLine& line) {
                       engine::GameObject* o = runtime_.world().FindPath(line.args[0]);
                       if (!o) return Immediately("there is no object " + line.args[0]);
                       double v;
                       ParseNumber(line.args[1], v);
                       return Immediately(runtime_.ui().SetSliderValue(*o, static_cast<float>(v)));
                   }});

    AddExpectation("scene", {"expect scene NAME", 1, 1, nullptr, [this](const ScriptLine& line) {
                                 const std::string& active = runtime_.scenes().activeSceneName();
                                 return Immediately(active == line.args[1]
                                                        ? ""
                                                        : "the active scene is \"" + active + "\"");
                             }});
    AddExpectation(
        "timescale",
        {"expect timescale VALUE", 1, 1,
         [](const ScriptLine& l) { return CheckNumber(l.args[1], "VALUE", 0, kMaxTimeScale); },
         [this](const ScriptLine& line) {
             double want;
             ParseNumber(line.args[1], want);
             double scale = runtime_.world().time().timeScale;
             return Immediately(
                 std::abs(scale - want) < 1e-6 ? "" : "the time scale is " + std::to_string(scale));
         }});
    // The settings as the game applies them: the audio output's master volume and the look
    // sensitivity of mouse, touch and gamepad.
    AddExpectation("volume",
                   {"expect volume VALUE", 1, 1,
                    [](const ScriptLine& l) { return CheckNumber(l.args[1], "VALUE", 0, 1); },
                    [this](const ScriptLine& line) {
                        double want;
                        ParseNumber(line.args[1], want);
                        const auto* audio = runtime_.world().GetSystem<engine::AudioSystem>();
                        // A run without audio output fails the line whatever VALUE is, so a script
                        // that expects a volume needs a run that has one.
                        if (!audio) return Immediately("this run has no audio output");
                        const double volume = audio->masterVolume();
                        return Immediately(std::abs(volume - want) < 1e-4
                                               ? ""
                                               : "the master volume is " + std::to_string(volume));
                    }});
    AddExpectation(
        "sensitivity",
        {"expect sensitivity VALUE", 1, 1,
         [](const ScriptLine& l) { return CheckNumber(l.args[1], "VALUE", 0, kMaxCoordinate); },
         [this](const ScriptLine& line) {
             double want;
             ParseNumber(line.args[1], want);
             const double sensitivity = runtime_.input().lookSensitivity();
             return Immediately(std::abs(sensitivity - want) < 1e-4
                                    ? ""
                                    : "the look sensitivity is " + std::to_string(sensitivity));
         }});
    AddExpectation("active", {"expect active PATH true|false", 2, 2,
                              [](const ScriptLine& l) -> std::string {
                                  return l.args[2] == "true" || l.args[2] == "false"
                                             ? ""
                                             : "the last argument is true or false";
                              },
                              [this](const ScriptLine& line) {
                                  engine::GameObject* o = runtime_.world().FindPath(line.args[1]);
                                  // A missing object fails for `false` too, so a mistyped path
                                  // does not pass as an inactive object.
                                  if (!o) return Immediately("there is no object " + line.args[1]);
                                  bool want = line.args[2] == "true";
                                  return Immediately(o->activeInHierarchy() == want
                                                         ? ""
                                                         : line.args[1] + " is " +
                                                               (want ? "not active" : "active"));
                              }});
    // Looks for an analytics event after the one the previous `expect event` matched, so a script
    // can expect the same event twice.
    AddExpectation(
        "event",
        {"expect event NAME [PARAM=VALUE]", 1, 2,
         [](const ScriptLine& l) -> std::string {
             return l.args.size() < 3 || l.args[2].find('=') != std::string::npos
                        ? ""
                        : "the parameter is written PARAM=VALUE";
         },
         [this](const ScriptLine& line) {
             std::string name = line.args[1], param, value;
             bool withParam = line.args.size() > 2;
             if (withParam) {
                 // Split at the first equals sign, so `a=b=c` asks for the parameter `a` with the
                 // value `b=c`. The check has made sure there is one.
                 param = line.args[2].substr(0, line.args[2].find('='));
                 value = line.args[2].substr(line.args[2].find('=') + 1);
             }
             std::vector<std::string> lines = runtime_.world().events().Lines();
             // The cursor is an index into the whole log and is kept between calls of Run. It
             // relies on the log only growing at its end.
             for (std::size_t i = eventCursor_; i < lines.size(); ++i) {
                 auto j = nlohmann::json::parse(lines[i]);
                 if (j.value("kind", "") != "analytics" || j.value("name", "") != name) continue;
                 if (withParam && (j.value("param", "") != param || j.value("value", "") != value))
                     continue;
                 // Moves only on a match, and past everything before it, so events have to be
                 // expected in the order they were logged. With A at index 3 and B at 5, expecting
                 // B sets the cursor to 6, and that A can no longer be found.
                 eventCursor_ = i + 1;
                 return Immediately("");
             }
             return Immediately("no analytics event " + name +
                                (withParam ? " with " + param + "=" + value : std::string()) +
                                " has been logged since the last one expected");
         }});
}

}  // namespace app
