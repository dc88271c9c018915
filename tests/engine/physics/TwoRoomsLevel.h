#pragma once
// The small level the physics and navigation tests walk through, as plain geometry:
//
//        z
//        ^    room A                corridor                 room B
//      3 +-----------------+                        +-----------------+
//        |  gentle   steep |                        |      platform   |
//        |  ramp     ramp  |                        |      (1 m high) |
//      1 |                 +------------------------+                 |
//        |   A centre   ->      trigger (x = 0)   door (x = 4)  B     |
//     -1 |                 +------------------------+                 |
//        |                 |                        |      step       |
//     -3 +-----------------+                        +-----(0.25 m)----+
//      x = -10           -4                         4                 10
//
// The floor's top is y = 0. Walls are 3 m high and 0.2 m thick. The door is a box that fills the
// doorway into room B; it is kept apart so that tests can enable or disable it.

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::test {

struct LevelBox {
    glm::vec3 centre;
    glm::vec3 half;
};

// A wedge rising along +z from (x0..x1, z0) on the floor to height (z1 - z0) * tan(degrees).
struct LevelRamp {
    float x0, x1, z0, z1, degrees;
    float Height() const { return (z1 - z0) * std::tan(glm::radians(degrees)); }
};

struct Triangles {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    // Winds the triangle so that (b - a) x (c - a) faces outward, the side it is walked on.
    void Add(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
        if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
        Add(a, b, c, outward);
        Add(a, c, d, outward);
    }
    void AddBox(const LevelBox& box) {
        const glm::vec3 lo = box.centre - box.half;
        const glm::vec3 hi = box.centre + box.half;
        const auto p = [&](int x, int y, int z) {
            return glm::vec3(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z);
        };
        AddQuad(p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0), {0, 1, 0});
        AddQuad(p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1), {0, -1, 0});
        AddQuad(p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0), {0, 0, -1});
        AddQuad(p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1), {0, 0, 1});
        AddQuad(p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0), {-1, 0, 0});
        AddQuad(p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1), {1, 0, 0});
    }
    void AddRamp(const LevelRamp& r) {
        const float h = r.Height();
        const glm::vec3 a0{r.x0, 0, r.z0}, a1{r.x1, 0, r.z0};  // Foot, on the floor.
        const glm::vec3 b0{r.x0, 0, r.z1}, b1{r.x1, 0, r.z1};  // Back, on the floor.
        const glm::vec3 c0{r.x0, h, r.z1}, c1{r.x1, h, r.z1};  // Back, at the top.
        AddQuad(a0, a1, c1, c0, {0, r.z1 - r.z0, -h});
        AddQuad(b0, b1, c1, c0, {0, 0, 1});
        AddQuad(a0, a1, b1, b0, {0, -1, 0});
        Add(a0, b0, c0, {-1, 0, 0});
        Add(a1, b1, c1, {1, 0, 0});
    }
};

struct TwoRoomsLevel {
    static constexpr float kWallHeight = 3.0f;

    static std::vector<LevelBox> Boxes() {
        const float h = kWallHeight / 2;
        return {
            {{0, -0.1f, 0}, {10.2f, 0.1f, 3.2f}},  // Floor under everything.
            // Room A.
            {{-10.1f, h, 0}, {0.1f, h, 3.2f}},
            {{-7, h, 3.1f}, {3.2f, h, 0.1f}},
            {{-7, h, -3.1f}, {3.2f, h, 0.1f}},
            {{-3.9f, h, 2}, {0.1f, h, 1}},
            {{-3.9f, h, -2}, {0.1f, h, 1}},
            // Corridor.
            {{0, h, 1.1f}, {3.8f, h, 0.1f}},
            {{0, h, -1.1f}, {3.8f, h, 0.1f}},
            // Room B.
            {{3.9f, h, 2}, {0.1f, h, 1}},
            {{3.9f, h, -2}, {0.1f, h, 1}},
            {{10.1f, h, 0}, {0.1f, h, 3.2f}},
            {{7, h, 3.1f}, {3.2f, h, 0.1f}},
            {{7, h, -3.1f}, {3.2f, h, 0.1f}},
            Step(),
            Platform(),
        };
    }

    // Fills the doorway from the corridor into room B, 2 m high.
    static LevelBox Door() { return {{4.0f, 1.0f, 0}, {0.05f, 1.0f, 1.0f}}; }
    // A 0.25 m step up in room B's southern half.
    static LevelBox Step() { return {{8.5f, 0.125f, -2}, {1.5f, 0.125f, 1}}; }
    // Too high to climb: its top is cut off from the rest of the navigation mesh.
    static LevelBox Platform() { return {{8.5f, 0.5f, 2}, {1, 0.5f, 0.75f}}; }
    static LevelBox CorridorTrigger() { return {{0, 1, 0}, {0.5f, 1, 1}}; }

    static LevelRamp GentleRamp() { return {-9.6f, -8.4f, 0.5f, 2.9f, 20}; }
    static LevelRamp SteepRamp() { return {-6.6f, -5.4f, 1.2f, 2.2f, 60}; }

    static Triangles RampMesh(const LevelRamp& ramp) {
        Triangles t;
        t.AddRamp(ramp);
        return t;
    }

    // Everything solid but the door, as one triangle soup.
    static Triangles AllTriangles() {
        Triangles t;
        for (const LevelBox& box : Boxes()) t.AddBox(box);
        t.AddRamp(GentleRamp());
        t.AddRamp(SteepRamp());
        return t;
    }

    static glm::vec3 RoomACentre() { return {-7, 0, 0}; }
    static glm::vec3 RoomBCentre() { return {7, 0, 0}; }
};

}  // namespace engine::test
