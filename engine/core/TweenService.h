#pragma once
// Tweens: a value driven from where it is to a target over a time, with an optional delay, easing,
// loops (restart or yoyo), a completion callback and an unscaled-time option. Each tween holds a
// handle to its target object and ends quietly once the target is gone; a getter, setter or
// callback that throws (an empty reference it uses) ends that tween with one debug line. A float
// member of any object tweens with Member; modules name their common fades on top of it.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class Object;
class World;

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine
};
float ApplyEase(Ease ease, float t);

enum class LoopType : std::uint8_t { Restart, Yoyo };

struct TweenHandle {
    std::uint64_t id = 0;
    bool IsSet() const { return id != 0; }
};

class TweenService {
  public:
    // Configures the tween just made; use it in the same statement.
    class Builder {
      public:
        Builder& Delay(double seconds);
        Builder& SetEase(Ease ease);
        Builder& Loops(int count, LoopType type = LoopType::Restart);
        Builder& OnComplete(std::function<void()> callback);
        // Runs on real time, so it completes while the game is paused.
        Builder& Unscaled(bool unscaled = true);
        // Rounds the value to whole units on every step.
        Builder& Snapping(bool snapping = true);
        TweenHandle handle() const { return {id_}; }
        operator TweenHandle() const { return handle(); }

      private:
        friend class TweenService;
        Builder(TweenService& service, std::uint64_t id) : service_(&service), id_(id) {}
        TweenService* service_;
        std::uint64_t id_;
    };

    explicit TweenService(World& world) : world_(world) {}

    Builder Float(Object& target, std::function<float()> get, std::function<void(float)> set,
                  float to, double duration);
    Builder Vector(Object& target, std::function<glm::vec3()> get,
                   std::function<void(const glm::vec3&)> set, const glm::vec3& to, double duration);

    // Drives a float member of the target from where it is (an opacity group's alpha, a source's
    // volume, a camera's far clip plane).
    template <class T>
    Builder Member(T& target, float T::*member, float to, double duration) {
        Ref<T> t = &target;
        return Float(
            target, [t, member] { return (*t).*member; },
            [t, member](float v) { (*t).*member = v; }, to, duration);
    }

    // Transform tweens; their target is the game object.
    Builder LocalMove(GameObject& object, const glm::vec3& to, double duration);
    Builder LocalMoveX(GameObject& object, float x, double duration);
    Builder Scale(GameObject& object, float uniform, double duration);
    Builder ScaleY(GameObject& object, float y, double duration);

    // Puts every tween of the target back to its start value, delays included, and ends it.
    void Rewind(const Object& target);
    void Kill(const Object& target);
    void Pause(const Object& target);
    void Play(const Object& target);
    // Stops and discards every tween at once (leaving a scene).
    void KillAll();
    bool IsTweening(const Object& target) const;
    bool IsActive(TweenHandle handle) const;
    std::size_t ActiveCount() const;

    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    Ease defaultEase() const { return defaultEase_; }

    void Update(double scaledDelta, double unscaledDelta);

  private:
    struct Tween {
        std::uint64_t id = 0;
        Ref<Object> target;
        // Reads the start value when the tween starts (after its delay) and returns the function
        // that writes the value for an eased progress from 0 to 1.
        std::function<std::function<void(float)>(bool snapping)> start;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
        double duration = 0;
        double delay = 0;
        double elapsed = 0;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        bool unscaled = false;
        bool snapping = false;
        bool started = false;
        bool paused = false;
        bool live = true;
    };

    Builder Add(Object& target, std::function<std::function<void(float)>(bool)> start,
                double duration);
    Tween* Find(std::uint64_t id);
    const Tween* Find(std::uint64_t id) const;
    void Step(std::size_t index, double delta);
    // Runs game code of the tween at `index`; a throw ends the tween with one debug line.
    template <class F>
    bool Call(std::size_t index, F&& call);

    World& world_;
    std::vector<Tween> tweens_;  // In creation order.
    std::uint64_t nextId_ = 1;
    Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace engine
