#pragma once
// A level the size the game bakes: a 40 x 30 m house of two storeys with rooms, doorways,
// furniture and a staircase, in a 100 x 100 m fenced garden with trees, hedges, flower beds and
// a shed. Only its size and clutter matter; it is generated, not designed.

#include "tests/engine/physics/TwoRoomsLevel.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine::bench {

class HouseAndGarden {
  public:
    static test::Triangles Build() { return Make().triangles_; }
    // The same level as the boxes it is made of, for building it out of colliders.
    static std::vector<test::LevelBox> Boxes() { return Make().boxes_; }

  private:
    static HouseAndGarden Make() {
        HouseAndGarden level;
        level.Garden();
        level.House();
        return level;
    }

    static constexpr float kWall = 0.3f;
    static constexpr float kStorey = 3.0f;
    static constexpr float kDoorWidth = 1.2f;
    static constexpr float kDoorHeight = 2.1f;

    void Box(glm::vec3 lo, glm::vec3 hi) {
        boxes_.push_back({(lo + hi) * 0.5f, (hi - lo) * 0.5f});
        triangles_.AddBox(boxes_.back());
    }

    // A wall along x (alongX) or z from a to b at the given cross position, with doorways
    // centred at the given positions along it.
    void Wall(bool alongX, float a, float b, float at, float floor, std::vector<float> doors) {
        const auto piece = [&](float from, float to, float bottom, float top) {
            if (to - from < 0.01f) return;
            if (alongX)
                Box({from, bottom, at - kWall / 2}, {to, top, at + kWall / 2});
            else
                Box({at - kWall / 2, bottom, from}, {at + kWall / 2, top, to});
        };
        float from = a;
        for (float door : doors) {
            piece(from, door - kDoorWidth / 2, floor, floor + kStorey);
            piece(door - kDoorWidth / 2, door + kDoorWidth / 2, floor + kDoorHeight,
                  floor + kStorey);
            from = door + kDoorWidth / 2;
        }
        piece(from, b, floor, floor + kStorey);
    }

    void Garden() {
        Box({-50, -0.2f, -50}, {50, 0, 50});
        // The fence round the garden, with a gate.
        Wall(true, -50, 50, -50, 0, {0});
        Wall(true, -50, 50, 50, 0, {});
        Wall(false, -50, 50, -50, 0, {});
        Wall(false, -50, 50, 50, 0, {});
        // Trees on a staggered grid, clear of the house.
        for (int i = 0; i < 12; ++i) {
            for (int j = 0; j < 12; ++j) {
                const float x = -46 + 8 * i + (j % 2) * 3.0f;
                const float z = -46 + 8 * j + (i % 3) * 1.5f;
                if (x > -25 && x < 25 && z > -20 && z < 20) continue;
                Box({x - 0.25f, 0, z - 0.25f}, {x + 0.25f, 4, z + 0.25f});
            }
        }
        // Hedges too tall to climb, with gaps; flower beds low enough to step onto.
        for (float z : {-30.0f, 30.0f}) {
            Box({-40, 0, z - 0.3f}, {-5, 1, z + 0.3f});
            Box({5, 0, z - 0.3f}, {40, 1, z + 0.3f});
        }
        for (float x : {-35.0f, 35.0f}) Box({x - 3, 0, -8}, {x + 3, 0.2f, 8});
        // The shed, its door towards the house.
        Wall(true, 30, 36, 36, 0, {});
        Wall(true, 30, 36, 40, 0, {});
        Wall(false, 36, 40, 30, 0, {});
        Wall(false, 36, 40, 36, 0, {38});
    }

    void Storey(float floor, bool ground) {
        // Outer walls, with the front and back doors downstairs.
        Wall(true, -20, 20, -15, floor, ground ? std::vector<float>{-5} : std::vector<float>{});
        Wall(true, -20, 20, 15, floor, ground ? std::vector<float>{5} : std::vector<float>{});
        Wall(false, -15, 15, -20, floor, {});
        Wall(false, -15, 15, 20, floor, {});
        // Eight rooms, each with a doorway to every neighbour.
        for (float x : {-10.0f, 0.0f, 10.0f}) Wall(false, -15, 15, x, floor, {-7.5f, 7.5f});
        Wall(true, -20, 20, 0, floor, {-15, -5, 5, 15});
        // A table and a cupboard in every room.
        for (float x : {-15.0f, -5.0f, 5.0f, 15.0f}) {
            for (float z : {-7.5f, 7.5f}) {
                Box({x - 1, floor, z - 0.5f}, {x + 1, floor + 0.8f, z + 0.5f});
                Box({x - 4, floor, z + 5}, {x - 2, floor + 2, z + 6.5f});
            }
        }
    }

    void House() {
        const float ground = 0.3f;
        Box({-20, 0, -15}, {20, ground, 15});
        // Two steps up to the front door.
        Box({-6.5f, 0, -16.2f}, {-3.5f, 0.15f, -15});
        Storey(ground, true);

        // The upper floor, open over the stairwell in the south-east room.
        const float upper = ground + kStorey;
        Box({-20, upper - 0.3f, -15}, {11, upper, 15});
        Box({11, upper - 0.3f, -8}, {20, upper, 15});
        Box({14, upper - 0.3f, -15}, {20, upper, -8});
        Storey(upper, false);

        // Twenty steps of 0.15 m along +z, from the ground floor to the landing.
        const int steps = 20;
        const float rise = kStorey / steps;
        const float going = 0.35f;
        for (int i = 0; i < steps; ++i) {
            const float z = -15 + 0.1f + i * going;
            Box({11.2f, ground, z}, {13.8f, ground + rise * (i + 1), z + going});
        }
    }

    test::Triangles triangles_;
    std::vector<test::LevelBox> boxes_;
};

}  // namespace engine::bench
