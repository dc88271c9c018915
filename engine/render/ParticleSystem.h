#pragma once
// Particles emitted from a volume around the object and moved on game time: rain that follows a
// transform (the emitter moves with the player, the drops already falling stay where they are) and
// smoke. Particles are simulated only where something draws them; a headless run keeps just the
// playing state.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/gl/RenderFrame.h"

namespace engine {

enum class EmitterShape { Box, Sphere };

class ParticleSystem final : public Component {
  public:
    EmitterShape shape = EmitterShape::Box;
    glm::vec3 shapeSize{10.0f, 0.5f, 10.0f};  // Box extents, or the sphere's diameter in x
    float rateOverTime = 50.0f;               // Particles a second
    int maxParticles = 1000;
    glm::vec2 lifetime{1.0f, 1.5f};         // Seconds, min and max
    glm::vec3 velocity{0.0f, -9.0f, 0.0f};  // World space
    glm::vec3 velocitySpread{0.2f, 1.0f, 0.2f};
    float gravity = 0.0f;           // Multiplies -9.81 m/s^2
    glm::vec2 size{0.01f, 0.015f};  // Min and max
    float endSize = 1.0f;           // Size at the end of life, as a factor
    Color color{0.7f, 0.75f, 0.85f, 0.45f};
    float fadeIn = 0.1f;  // Fractions of the lifetime spent fading in and out
    float fadeOut = 0.3f;
    gl::ParticleShape renderShape = gl::ParticleShape::Streak;
    gl::ParticleBlend blend = gl::ParticleBlend::Alpha;
    bool lit = true;
    float streakSeconds = 0.03f;
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;  // Emitting time of a system that does not loop

    void Play();
    // Stops emitting; the particles already out live on to the end of their lives.
    void Stop();
    void Clear();
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_; }
    std::size_t particleCount() const { return particles_.size(); }

    // Moves the particles by `dt` seconds of game time (called by whatever draws them). The
    // first call on a looping system that is playing first runs it for its longest lifetime, so
    // rain is already falling on the first frame drawn (a window opened on a scene, or a headless
    // run's first screenshot) rather than starting at the emitter.
    void Simulate(float dt);
    void Fill(gl::ParticleBatch& batch) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Live {
        glm::vec3 position;
        glm::vec3 velocity;
        float size;
        float age;
        float lifetime;
    };
    float Next();
    void Emit();
    void Advance(float dt);

    std::vector<Live> particles_;
    bool playing_ = false;
    bool seeded_ = false;
    bool simulated_ = false;
    float emitDebt_ = 0.0f;
    float elapsed_ = 0.0f;
    std::uint32_t rng_ = 0;
};

}  // namespace engine
