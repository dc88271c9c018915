/*
 * Adds up frame time while counting is allowed and formats the sum as a clock reading. StartTime
 * and StopTime only switch the counting, so a restart goes on from the old sum; OnStart is what
 * clears it.
 */
#include "game/flow/ElapsedTime.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void ElapsedTime::Register(engine::TypeRegistry& r) {
    r.Class<ElapsedTime>("ElapsedTime")
        .Field("elapsedTime", &ElapsedTime::elapsedTime)
        .Field("allowElapsedTime", &ElapsedTime::allowElapsedTime)
        .Op("StartTime", &ElapsedTime::StartTime)
        .Op("StopTime", &ElapsedTime::StopTime);
}

void ElapsedTime::OnStart() {
    elapsed_ = 0.0;
    elapsedTime = 0.0f;
    allowElapsedTime = false;
}

void ElapsedTime::OnUpdate() {
    if (!allowElapsedTime) return;
    elapsed_ += world().time().deltaTime;
    // Only a copy for readers of the field: the next counted frame overwrites whatever is put
    // there.
    elapsedTime = static_cast<float>(elapsed_);
}

void ElapsedTime::StartTime() {
    allowElapsedTime = true;
    engine::LogGame("Отчёт начался. Начальное время: {}", GetElapsedTime());
}

void ElapsedTime::StopTime() {
    allowElapsedTime = false;
    engine::LogGame("Отчёт закончился. Конечное время: {}", GetElapsedTime());
}

std::string ElapsedTime::Format(double seconds) {
    // A time span to the millisecond, then its hour, minute and second parts.
    const long long ms = std::llround(seconds * 1000.0);
    // Rounding to milliseconds comes first: 59.9996 s is 60000 ms and reads 00:01:00, while
    // 59.9994 s reads 00:00:59.
    const long long whole = ms / 1000;
    return fmt::format("{:02}:{:02}:{:02}", (whole / 3600) % 24, (whole / 60) % 60, whole % 60);
}

std::string ElapsedTime::GetElapsedTime() const {
    return Format(elapsed_);
}

}  // namespace game
