#pragma once
// The play-time stopwatch of an episode. It counts game time only, so a paused game adds nothing.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ElapsedTime : public engine::Component {
  public:
    float elapsedTime = 0.0f;
    bool allowElapsedTime = false;

    void StartTime();
    void StopTime();
    // "hh:mm:ss": hours 00 to 23 (whole days are dropped), seconds cut, not rounded.
    std::string GetElapsedTime() const;

    static std::string Format(double seconds);
    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    // Frames are added up in double precision: a float sum of 1/60 s steps falls a second behind
    // within a quarter of an hour.
    double elapsed_ = 0.0;
};

}  // namespace game
