/*
 * Turns device events into play-script lines and back. FormatInput picks a text form by the
 * event's type, and ParseInput picks an event type by the line's command, so the two must agree on
 * words and argument order. Key events are written as hold or release lines, which ParseInput does
 * not take. AddInputCommands gives the runner a check and an action for its commands, both built
 * on ParseInput, and the action feeds the parsed event to the runtime's input system. No state is
 * kept between calls.
 */
#include "app/RecordedInput.h"

#include <cmath>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include "app/PlayRunner.h"
#include "engine/input/InputSystem.h"

namespace app {

namespace {

// Nine significant digits give back every float exactly.
std::string Number(float value) {
    // For example 0.1f is written as 0.100000001, which reads back as the same float, while 0.5f
    // stays 0.5.
    return fmt::format("{:.9g}", value);
}

// Parses as a double first and narrows only after the range check, so a magnitude above 1e7 is
// refused rather than rounded into a float. On failure `out` keeps its old value.
bool ReadFloat(const std::string& text, float& out) {
    double v;
    if (!ParseNumber(text, v) || std::abs(v) > 1e7) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

// The event is a variant, and `if constexpr` compiles one branch for each type it can hold. The
// final else takes whatever is not named above it, so a new event type needs its own branch before
// that one.
std::string FormatInput(const engine::InputEvent& event) {
    return std::visit(
        [](const auto& e) -> std::string {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, engine::KeyEvent>) {
                return fmt::format("{} {}", e.down ? "hold" : "release", engine::KeyName(e.key));
            } else if constexpr (std::is_same_v<E, engine::MouseButtonEvent>) {
                std::string name(engine::MouseButtonName(e.button));
                // The script spells mouse buttons in lower case, unlike pad buttons and axes,
                // which go out just as the engine names them.
                for (char& c : name) c = static_cast<char>(std::tolower(c));
                return fmt::format("mouse {} {}", e.down ? "down" : "up", name);
            } else if constexpr (std::is_same_v<E, engine::MouseMotionEvent>) {
                // Position first, then delta: ParseInput reads the four numbers in this order.
                return fmt::format("mouse move {} {} {} {}", Number(e.position.x),
                                   Number(e.position.y), Number(e.delta.x), Number(e.delta.y));
            } else if constexpr (std::is_same_v<E, engine::MouseWheelEvent>) {
                return fmt::format("wheel {}", Number(e.notches));
            } else if constexpr (std::is_same_v<E, engine::GamepadButtonEvent>) {
                return fmt::format("pad {} {}", e.down ? "down" : "up",
                                   engine::GamepadButtonName(e.button));
            } else if constexpr (std::is_same_v<E, engine::GamepadAxisEvent>) {
                return fmt::format("axis {} {}", engine::GamepadAxisName(e.axis), Number(e.value));
            } else {
                const char* phase = e.phase == engine::TouchPhase::Down   ? "down"
                                    : e.phase == engine::TouchPhase::Move ? "move"
                                                                          : "up";
                return fmt::format("touch {} {} {} {}", phase, e.finger, Number(e.position.x),
                                   Number(e.position.y));
            }
        },
        event);
}

// Each branch checks the argument count before it indexes `a`, then fills an event and returns it.
// An early return leaves its reason in `error`; on success `error` is not touched.
std::optional<engine::InputEvent> ParseInput(const ScriptLine& line, std::string& error) {
    const auto& a = line.args;
    auto arity = [&](std::size_t n, const char* usage) {
        if (a.size() == n) return true;
        error = std::string("wrong number of arguments; usage: ") + usage;
        return false;
    };
    auto upDown = [&](const std::string& word, bool& down) {
        if (word != "down" && word != "up") {
            error = "\"" + word + "\" is neither down nor up";
            return false;
        }
        down = word == "down";
        return true;
    };
    // Reads consecutive arguments, starting at index `from`, into the given floats. It does no
    // bounds check of its own, so arity must have passed first. A bad number stops it with the
    // earlier floats already set, which does no harm because callers then drop the event.
    auto numbers = [&](std::size_t from, std::initializer_list<float*> out) {
        for (float* f : out) {
            if (!ReadFloat(a[from], *f)) {
                error = "\"" + a[from] + "\" is not a number";
                return false;
            }
            ++from;
        }
        return true;
    };
    if (line.command == "mouse") {
        // The move form is told apart before any count check, since it has five arguments where a
        // button has two. Testing for empty first keeps a bare `mouse` from reading a[0]; it falls
        // through to the usage error below.
        if (!a.empty() && a[0] == "move") {
            if (!arity(5, "mouse move X Y DX DY")) return std::nullopt;
            engine::MouseMotionEvent e;
            if (!numbers(1, {&e.position.x, &e.position.y, &e.delta.x, &e.delta.y}))
                return std::nullopt;
            return e;
        }
        if (!arity(2, "mouse down|up left|right|middle, or mouse move X Y DX DY"))
            return std::nullopt;
        engine::MouseButtonEvent e;
        if (!upDown(a[0], e.down)) return std::nullopt;
        const auto button = engine::MouseButtonFromName(a[1]);
        if (!button) {
            error = "unknown mouse button \"" + a[1] + "\" (left, right or middle)";
            return std::nullopt;
        }
        e.button = *button;
        return e;
    }
    if (line.command == "wheel") {
        if (!arity(1, "wheel NOTCHES")) return std::nullopt;
        engine::MouseWheelEvent e;
        if (!numbers(0, {&e.notches})) return std::nullopt;
        return e;
    }
    if (line.command == "pad") {
        if (!arity(2, "pad down|up BUTTON")) return std::nullopt;
        engine::GamepadButtonEvent e;
        if (!upDown(a[0], e.down)) return std::nullopt;
        const auto button = engine::GamepadButtonFromName(a[1]);
        if (!button) {
            error = "unknown pad button \"" + a[1] +
                    "\" (buttons are named by place: South, East, West, North, Start, "
                    "LeftShoulder, DPadUp ...)";
            return std::nullopt;
        }
        e.button = *button;
        return e;
    }
    if (line.command == "axis") {
        if (!arity(2, "axis NAME VALUE")) return std::nullopt;
        const auto axis = engine::GamepadAxisFromName(a[0]);
        if (!axis) {
            error = "unknown axis \"" + a[0] +
                    "\" (LeftX, LeftY, RightX, RightY, LeftTrigger or RightTrigger)";
            return std::nullopt;
        }
        engine::GamepadAxisEvent e{*axis, 0.0f};
        if (!numbers(1, {&e.value})) return std::nullopt;
        // Both ends are allowed: 1 passes and 1.5 is refused. The message quotes the argument as
        // it was typed, not the rounded float.
        if (e.value < -1.0f || e.value > 1.0f) {
            error = "an axis goes from -1 to 1, not " + a[1];
            return std::nullopt;
        }
        return e;
    }
    if (line.command == "touch") {
        if (!arity(4, "touch down|move|up FINGER X Y")) return std::nullopt;
        engine::TouchEvent e;
        if (a[0] == "down")
            e.phase = engine::TouchPhase::Down;
        else if (a[0] == "move")
            e.phase = engine::TouchPhase::Move;
        else if (a[0] == "up")
            e.phase = engine::TouchPhase::Up;
        else {
            error = "\"" + a[0] + "\" is none of down, move and up";
            return std::nullopt;
        }
        double finger;
        // The finger is read as a double, so 2.5 is caught by differing from its floor, 2. Up to
        // 1e15 a double holds each whole number exactly and the cast to 64 bits cannot overflow.
        if (!ParseNumber(a[1], finger) || finger != std::floor(finger) || std::abs(finger) > 1e15) {
            error = "FINGER is a whole number, not \"" + a[1] + "\"";
            return std::nullopt;
        }
        e.finger = static_cast<std::int64_t>(finger);
        if (!numbers(2, {&e.position.x, &e.position.y})) return std::nullopt;
        return e;
    }
    error = "\"" + line.command + "\" is no device event";
    return std::nullopt;
}

void AddInputCommands(PlayRunner& runner) {
    struct Usage {
        const char* name;
        const char* usage;
        // The mouse bounds span both of its forms, 2 arguments for a button and 5 for a move. A
        // count between them, such as 3, is left for ParseInput to refuse.
        std::size_t min, max;
    };
    for (const Usage& u :
         {Usage{"mouse", "mouse down|up BUTTON, or mouse move X Y DX DY", 2, 5},
          Usage{"wheel", "wheel NOTCHES", 1, 1}, Usage{"pad", "pad down|up BUTTON", 2, 2},
          Usage{"axis", "axis NAME VALUE", 2, 2},
          Usage{"touch", "touch down|move|up FINGER X Y", 4, 4}}) {
        runner.Add(u.name, {u.usage, u.min, u.max,
                            [](const ScriptLine& line) {
                                std::string error;
                                // An empty string means the line is good; otherwise the text is
                                // ParseInput's reason.
                                return ParseInput(line, error) ? std::string() : error;
                            },
                            [&runner](const ScriptLine& line) -> PlayRunner::Poll {
                                std::string error;
                                const auto event = ParseInput(line, error);
                                // The event is dereferenced without a test, so this action may run
                                // only for a line that the check above accepts. Parsing again
                                // gives the same result, because ParseInput depends on nothing but
                                // the line.
                                runner.runtime().input().Feed(*event);
                                // The poll has its answer ready the first time it is asked, with
                                // an empty string for no error, so the command does not wait for a
                                // later frame.
                                return [] { return std::optional<std::string>(""); };
                            }});
    }
}

}  // namespace app
