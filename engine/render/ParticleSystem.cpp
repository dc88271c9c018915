/*
 * Emits particles on game time, moves them, and hands them over as a batch to be drawn. Enabling
 * puts the system in the world's RenderScene, if there is one, and the first enabling seeds the
 * generator. Simulate drives Advance, which ages and moves what is alive before it emits more;
 * Fill then turns the survivors into sizes and colours without changing them.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderScene.h"

namespace engine {

void ParticleSystem::OnEnable() {
    if (auto* scene = world().GetSystem<RenderScene>()) scene->Add(*this);
    if (!seeded_) {
        seeded_ = true;
        // Each system has a generator of its own, seeded from where it is in the scene, so rain
        // never draws from the game's shared numbers and every run looks the same.
        rng_ = static_cast<std::uint32_t>(std::hash<std::string>{}(gameObject().Path())) | 1u;
        // Only the first enabling starts it; a later one leaves the playing state as it was.
        if (playOnAwake) Play();
    }
}

void ParticleSystem::OnDisable() {
    if (auto* scene = world().GetSystem<RenderScene>()) scene->Remove(*this);
}

void ParticleSystem::Play() {
    // The clock restarts only from a stopped state, so calling Play on a running system does not
    // extend its duration.
    if (!playing_) elapsed_ = 0.0f;
    playing_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

// A xorshift step, then the top 24 bits divided by 2^24 - 1, giving 0 to 1 with both ends
// possible. A state of zero would stay zero for ever, which is why the seed has its lowest bit
// set.
float ParticleSystem::Next() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / 16777215.0f;
}

void ParticleSystem::Emit() {
    const Transform& t = transform();
    glm::vec3 local;
    if (shape == EmitterShape::Box) {
        local = (glm::vec3(Next(), Next(), Next()) - 0.5f) * shapeSize;
    } else {
        glm::vec3 d(Next() * 2 - 1, Next() * 2 - 1, Next() * 2 - 1);
        // The cube root spreads the points evenly through the ball instead of crowding them at the
        // centre, and the 0.001 floor keeps a zero direction from dividing by zero.
        local = d * (0.5f * shapeSize.x * std::cbrt(Next())) / std::max(0.001f, glm::length(d));
    }
    Live p;
    p.position = t.position() + t.rotation() * local;
    p.velocity = velocity + (glm::vec3(Next(), Next(), Next()) * 2.0f - 1.0f) * velocitySpread;
    p.size = size.x + (size.y - size.x) * Next();
    p.age = 0.0f;
    p.lifetime = lifetime.x + (lifetime.y - lifetime.x) * Next();
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (!simulated_) {
        simulated_ = true;
        if (playing_ && looping) {
            // With the default longest lifetime of 1.5 s this is about 45 steps.
            constexpr float kStep = 1.0f / 30.0f;
            for (float t = 0.0f; t < lifetime.y; t += kStep) Advance(kStep);
        }
    }
    Advance(dt);
}

void ParticleSystem::Advance(float dt) {
    if (dt <= 0.0f) return;
    const glm::vec3 fall(0.0f, -9.81f * gravity, 0.0f);
    for (Live& p : particles_) {
        p.age += dt;
        p.velocity += fall * dt;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so new particles start at age 0 and first move on the next step.
    std::erase_if(particles_, [](const Live& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    elapsed_ += dt;
    if (!looping && elapsed_ >= duration) {
        playing_ = false;
        return;
    }
    // Fractions carry over: at 50 a second and a step of 1/60 s the debt is 0.83, so nothing comes
    // out; the next step makes it 1.67, which emits one and keeps 0.67.
    emitDebt_ += rateOverTime * dt;
    while (emitDebt_ >= 1.0f) {
        emitDebt_ -= 1.0f;
        // A full system still pays off its debt, so no burst follows when room appears.
        if (static_cast<int>(particles_.size()) < maxParticles) Emit();
    }
}

void ParticleSystem::Fill(gl::ParticleBatch& batch) const {
    batch.shape = renderShape;
    batch.blend = blend;
    batch.lit = lit;
    batch.streakSeconds = streakSeconds;
    batch.layer = gameObject().layer();
    const glm::vec3 linear = SrgbToLinear(color);
    for (const Live& p : particles_) {
        float life = p.age / p.lifetime;
        float alpha = color.a;
        // With fadeIn 0.1, a particle at 0.05 of its life has half its alpha; with fadeOut 0.3,
        // one at 0.85 has half as well.
        if (fadeIn > 0 && life < fadeIn) alpha *= life / fadeIn;
        if (fadeOut > 0 && life > 1.0f - fadeOut) alpha *= (1.0f - life) / fadeOut;
        batch.particles.push_back({p.position, p.size * (1.0f + (endSize - 1.0f) * life),
                                   p.velocity, glm::vec4(linear, alpha)});
    }
}

}  // namespace engine
