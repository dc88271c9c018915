#pragma once
// The player module's entry: the first-person character's components for scene files. They need
// the physics and input systems in the world, and the audio system for footsteps.
//
//     RegisterPlayerTypes();

namespace engine {

// CharacterController, CameraController, KinematicObjectManager, FootstepEffects and
// InteractionAbility (with Ability, its base), and their fields. Safe to call more than once.
void RegisterPlayerTypes();

}  // namespace engine
