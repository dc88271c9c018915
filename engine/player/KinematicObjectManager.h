#pragma once
// The character's moving, as a switch the story can throw: while this component is switched off
// the character controller moves the character neither by walking nor by gravity, and a
// cut-scene may place the character by its transform.

#include "engine/core/Component.h"

namespace engine {

class KinematicObjectManager : public Component {};

}  // namespace engine
