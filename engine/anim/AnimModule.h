#pragma once
// The animation module: clip players, animators and their controllers, animation events.
// The app calls RegisterAnimTypes once at start-up and InstallAnim on each world.

namespace engine {

class AssetLibrary;
class World;

// Names ClipPlayer and Animator, their fields and operations, for scene files.
void RegisterAnimTypes();
// Adds the animation system to the world and the "AnimationClip" and "AnimatorController" asset
// kinds to the library.
void InstallAnim(World& world, AssetLibrary& assets);

}  // namespace engine
