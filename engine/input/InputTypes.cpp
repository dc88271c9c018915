/*
 * Turns the engine's input enums into text and back through one constant name table per enum,
 * indexed by the enum's value. A name is looked up by a linear search that ignores case, and one
 * that isn't in the table gives nothing. A value outside its table reads as "Unknown". The
 * returned views point at string literals, so they stay valid for the whole run.
 */
#include "engine/input/InputTypes.h"

#include <array>
#include <cctype>
#include <cstddef>

namespace engine {

namespace {

// clang-format off
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Unknown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Escape", "Enter", "Space", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp",
    "PageDown",
    "Up", "Down", "Left", "Right",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Semicolon", "Apostrophe", "Comma", "Period",
    "Slash", "Backslash", "Grave",
};
// The order must match the enum, since an entry's index is its value. A missing entry would still
// compile and leave an empty name at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(MouseButton::Count)> kMouseNames = {
    "Left", "Right", "Middle",
};
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> kPadNames = {
    "South", "East", "West", "North", "Back", "Start", "LeftShoulder", "RightShoulder",
    "LeftStick", "RightStick", "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
};
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadAxis::Count)> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};
// clang-format on

bool SameLetters(std::string_view a, std::string_view b) {
    // Equal lengths let the loop index both strings by the same i.
    if (a.size() != b.size()) return false;
    // The casts matter because tolower is undefined for a negative char other than EOF.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The index of the match becomes the enum value: "middle" matches entry 2 of kMouseNames, which is
// MouseButton::Middle.
template <class E, std::size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (SameLetters(name, names[i])) return static_cast<E>(i);
    return std::nullopt;
}

template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E e) {
    const auto i = static_cast<std::size_t>(e);
    // Count equals N, so it gets the fallback too, a name FromName won't read back.
    return i < N ? names[i] : std::string_view("Unknown");
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    // Starts at 1 to skip the "Unknown" entry, so that name gives nothing instead of Key::Unknown.
    for (std::size_t i = 1; i < kKeyNames.size(); ++i)
        if (SameLetters(name, kKeyNames[i])) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

std::optional<MouseButton> MouseButtonFromName(std::string_view name) {
    return FromName<MouseButton>(kMouseNames, name);
}
std::string_view MouseButtonName(MouseButton button) {
    return NameOf(kMouseNames, button);
}
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    return FromName<GamepadButton>(kPadNames, name);
}
std::string_view GamepadButtonName(GamepadButton button) {
    return NameOf(kPadNames, button);
}
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    return FromName<GamepadAxis>(kAxisNames, name);
}
std::string_view GamepadAxisName(GamepadAxis axis) {
    return NameOf(kAxisNames, axis);
}

}  // namespace engine
