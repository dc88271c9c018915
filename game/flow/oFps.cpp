/*
 * Sets the frame-rate target once, on creation, through the application service shared by the
 * game.
 */
#include "game/flow/oFps.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/Platform.h"

namespace game {

void oFps::Register(engine::TypeRegistry& r) {
    r.Class<oFps>("oFps");
}

void oFps::OnCreate() {
    Services(world()).application().SetTargetFrameRate(60);
}

}  // namespace game
