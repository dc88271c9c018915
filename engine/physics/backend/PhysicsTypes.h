#pragma once
// The plain vocabulary of the physics world: ids, layers, shapes, body descriptions and what
// steps and queries report. Nothing here names Bullet, so a component layer can build on these
// types without seeing the library underneath.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <variant>
#include <vector>

namespace engine::physics {

// The caller's own name for a body (a component, an object): every event and hit carries it.
using UserId = std::uint64_t;

using LayerMask = std::uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr int kPlayerLayer = 31;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask LayerBit(int layer) {
    return LayerMask{1} << layer;
}

// A generation-checked reference to a body. A removed body's slot moves on to a new generation,
// so an id kept past RemoveBody names nothing instead of naming the next body in that slot.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a body
    bool valid() const { return generation != 0; }
    friend bool operator==(BodyId, BodyId) = default;
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BoxShape {
    glm::vec3 halfExtents{0.5f};
};
struct SphereShape {
    float radius = 0.5f;
};
// Stands along its local Y axis. Height is end to end, caps included (at least twice the radius;
// less reads as a sphere).
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
};
// Level geometry, for static bodies only. A triangle is the three indices a, b, c; faces are
// two-sided for casts and sweeps.
struct MeshShape {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

using ConvexShape = std::variant<BoxShape, SphereShape, CapsuleShape>;
using Shape = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape>;

enum class BodyKind : std::uint8_t {
    Static,     // Level geometry: never triggers anything.
    Kinematic,  // Posed by the caller every step: the player, agents, door leaves.
    Dynamic,    // Moved by the simulation under gravity and contacts.
    Trigger,    // A volume that reports what enters, stays in and leaves it; blocks nothing.
};

struct BodyDesc {
    BodyKind kind = BodyKind::Static;
    Shape shape = BoxShape{};
    Pose pose;
    UserId userId = 0;
    int layer = 0;  // 0..31
    bool enabled = true;
    float mass = 1.0f;  // Dynamic bodies only.
};

enum class TriggerMode : std::uint8_t { Ignore, Include };

struct QueryOptions {
    LayerMask layers = kAllLayers;
    TriggerMode triggers = TriggerMode::Ignore;
    bool includeDynamic = true;
    BodyId ignore{};  // Typically the caller's own body.
};

// The nearest hit of a ray or sweep. For a sweep, point is where the shapes first touch and
// distance is how far the shape travelled before touching.
struct Hit {
    BodyId body;
    UserId userId = 0;
    int layer = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // Unit length, facing the ray or the swept shape.
    float distance = 0.0f;
};

// The deepest penetration of a query shape by one body. Moving the shape by normal * depth
// separates the two.
struct Contact {
    BodyId body;
    UserId userId = 0;
    glm::vec3 normal{0.0f};
    float depth = 0.0f;
};

enum class TriggerPhase : std::uint8_t { Enter, Stay, Exit };

struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    BodyId trigger;
    UserId triggerUserId = 0;
    BodyId other;
    UserId otherUserId = 0;
    friend bool operator==(const TriggerEvent&, const TriggerEvent&) = default;
};

struct WorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float fixedStep = 0.02f;  // Seconds of game time per Step().
};

}  // namespace engine::physics
