#include "game/pursuer/eyesClosed.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/pursuer/ScrimAI2.h"

namespace game {

namespace {
constexpr float kShut = 2.3f;
// The opening starts a little beyond shut, so the lids visibly part from fully closed.
constexpr float kOpeningFrom = 2.55f;
}  // namespace

void eyesClosed::Register(engine::TypeRegistry& r) {
    r.Class<eyesClosed>("eyesClosed")
        .Field("imageOne", &eyesClosed::imageOne)
        .Field("imageTwo", &eyesClosed::imageTwo)
        .Field("scr2", &eyesClosed::scr2)
        .Field("closeTime", &eyesClosed::closeTime)
        .Op("EyesClose", &eyesClosed::EyesClose)
        .Op("EyesOpen", &eyesClosed::EyesOpen);
}

void eyesClosed::OnStart() {
    IsOpen = true;
}

void eyesClosed::EyesClose() {
    if (!IsOpen) return;
    IsOpen = false;
    // A full 3 s again, so the countdown cannot run out while the lids are closing.
    scr2->PlusTine();
    world().tweens().ScaleY(*imageOne, kShut, closeTime);
    world().tweens().ScaleY(*imageTwo, kShut, closeTime);
    scheduledEventBase = After(closeTime, [this] { scr2->ScrimOff(); });
}

void eyesClosed::EyesOpen() {
    if (IsOpen) return;
    IsOpen = true;
    if (IsPending(scheduledEventBase)) {
        Cancel(scheduledEventBase);
        scr2->ScrimOff();
    }
    world().tweens().Rewind(*imageOne);
    world().tweens().Rewind(*imageTwo);
    imageOne->transform().SetLocalScale({1.0f, kOpeningFrom, 1.0f});
    imageTwo->transform().SetLocalScale({1.0f, kOpeningFrom, 1.0f});
    world().tweens().ScaleY(*imageOne, 1.0f, closeTime);
    world().tweens().ScaleY(*imageTwo, 1.0f, closeTime);
}

}  // namespace game
