/*
 * Repeat drives Timer once a second, which copies world time into vrem and writes Format's text to
 * the label.
 */
#include "game/story/timerTime.h"

#include <fmt/format.h>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void timerTime::Register(engine::TypeRegistry& r) {
    r.Class<timerTime>("timerTime")
        .Field("timer", &timerTime::timer)
        .Op("Timer", &timerTime::Timer);
}

void timerTime::OnStart() {
    Repeat(0.0, 1.0, &timerTime::Timer);
}

void timerTime::Timer() {
    vrem = static_cast<float>(world().time().time);
    timer->text = Format(vrem);
}

std::string timerTime::Format(float seconds) {
    const int n = static_cast<int>(seconds);
    // 125.9 seconds is cut to 125, which gives 2:05.
    return fmt::format("{}:{:02}", n / 60, n % 60);
}

}  // namespace game
