#pragma once
// A world-wide module (physics, audio, visibility, scene loading, input) that hooks into the frame.
// Systems run in the order they were added, at fixed points of World::Step:
//
//   OnFrameStart   before anything else: pending scene loads, input of this frame
//   OnFixedStep    after the components' OnPhysicsStep, once per fixed step
//   OnAfterUpdate  after every OnUpdate (animation sampling)
//   OnLateFrame    after OnLateUpdate (listener and sources follow their objects, visibility)
//   OnFrameEnd     after the frame was drawn and end-of-frame sequences ran

namespace engine {

class World;

class System {
  public:
    virtual ~System() = default;
    virtual void OnFrameStart(World& world) { (void)world; }
    virtual void OnFixedStep(World& world) { (void)world; }
    virtual void OnAfterUpdate(World& world) { (void)world; }
    virtual void OnLateFrame(World& world) { (void)world; }
    virtual void OnFrameEnd(World& world) { (void)world; }
    // Every object of the scene has just been destroyed.
    virtual void OnSceneUnloaded(World& world) { (void)world; }
};

}  // namespace engine
