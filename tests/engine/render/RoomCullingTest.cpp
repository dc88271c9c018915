// What walls hide: two rooms one behind the other, a door between them and a door from the first
// to the outside, seen from each room, from the doorway between them and from outside; and whose
// lamps light what.

#include "engine/render/gl/RoomCulling.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/gl/CameraMath.h"

namespace engine::gl {
namespace {

Box Around(glm::vec3 lo, glm::vec3 hi) {
    return {glm::mat4(1.0f), lo, hi};
}

// The front room from z 0 to 4, the back room from 4.2 to 8, 4 m wide and 3 m high; the cupboard
// is walled off in the back room's corner.
const std::vector<Box> kRooms = {Around({0, 0, 0}, {4, 3, 4}), Around({0, 0, 4.2f}, {4, 3, 8}),
                                 Around({3, 0, 7}, {4, 1, 8})};
const std::vector<Box> kOpenings = {
    Around({1.5f, 0, -0.3f}, {2.5f, 2.1f, 0.3f}),  // From the outside into the front room
    Around({1.5f, 0, 3.8f}, {2.5f, 2.1f, 4.4f}),   // Between the rooms
};

const RoomLayout& House() {
    static const RoomLayout layout = [] {
        RoomLayout l;
        l.Set(kRooms, kOpenings);
        return l;
    }();
    return layout;
}

struct Thing {
    const char* what;
    glm::vec3 lo, hi;
    bool seen;
};

// Looking along +Z from `eye`, which of the things may be seen.
void ExpectSeen(glm::vec3 eye, std::initializer_list<Thing> things) {
    Camera camera;
    camera.position = eye;
    RoomCulling walls;
    walls.Begin(House(), ProjectionMatrix(camera, 16.0f / 9.0f) * ViewMatrix(camera), eye);
    for (const Thing& t : things) EXPECT_EQ(walls.MaySee(-1, t.lo, t.hi), t.seen) << t.what;
}

TEST(RoomCulling, FromARoomWhatLiesBeyondItsWallsIsSeenOnlyThroughItsOpenings) {
    ExpectSeen({2, 1.5f, 1},
               {
                   {"a chair in the room", {0.5f, 0, 3}, {1, 1, 3.5f}, true},
                   {"a table behind the door", {1.8f, 0, 6}, {2.2f, 1, 6.5f}, true},
                   {"a shelf beside the door, high up", {3.5f, 2.5f, 6}, {3.9f, 2.9f, 6.4f}, false},
                   {"a tree beyond the back room", {1, 0, 10}, {3, 5, 11}, false},
                   {"the wall between the rooms", {0, 0, 4}, {4, 3, 4.2f}, true},
                   {"the door shut in its doorway", {1.5f, 0, 4.08f}, {2.5f, 2, 4.12f}, true},
                   {"a stool behind the eye", {0.5f, 0, 0.2f}, {1, 1, 0.5f}, false},
               });
}

TEST(RoomCulling, FromOutsideTheFirstRoomIsSeenThroughItsDoorAndTheNextThroughBothDoors) {
    ExpectSeen(
        {2, 1.5f, -3},
        {
            {"a chair in line with the door", {1.8f, 0, 2}, {2.2f, 1, 2.5f}, true},
            {"a picture off to the side", {0.1f, 2.5f, 0.5f}, {0.4f, 2.9f, 0.9f}, false},
            {"a table through both doors", {1.8f, 0, 6}, {2.2f, 1, 6.5f}, true},
            {"a shelf in the back room's corner", {0.1f, 2.5f, 7.5f}, {0.4f, 2.9f, 7.9f}, false},
            {"a bush beside the house", {4.5f, 0, 0}, {5.5f, 1, 1}, true},
        });
}

TEST(RoomCulling, AnEyeInADoorwaySeesIntoBothRoomsButNotIntoTheCupboard) {
    ExpectSeen(
        {2, 1.5f, 4.1f},
        {
            {"a shelf in the back room's corner", {0.1f, 2.5f, 7.5f}, {0.4f, 2.9f, 7.9f}, true},
            {"a jar in the cupboard", {3.3f, 0.2f, 7.5f}, {3.6f, 0.5f, 7.8f}, false},
        });
}

TEST(RoomCulling, APlaceNamesTheSmallestRoomNotClearOfTheBoundsAndWhetherTheyAreWithinIt) {
    // A mat within the front room, lying in its outside door.
    EXPECT_EQ(House().PlaceOf({1.6f, 0, 0.1f}, {2.4f, 0.02f, 1}), 2 * 1);
    EXPECT_EQ(House().PlaceOf({1, 0, 1}, {2, 1, 2}), 2 * 1 + 1);
    EXPECT_EQ(House().PlaceOf({1, 0, 5}, {2, 1, 6}), 2 * 2 + 1);
    EXPECT_EQ(House().PlaceOf({3.3f, 0.2f, 7.5f}, {3.6f, 0.5f, 7.8f}), 2 * 3 + 1);
    // The cupboard's wall, within the back room and across the cupboard's side.
    EXPECT_EQ(House().PlaceOf({2.9f, 0, 7}, {3.1f, 1, 8}), 2 * 3);
    EXPECT_EQ(House().PlaceOf({6, 0, 0}, {7, 1, 1}), 0);
    // A door shut in the doorway between the rooms, in the wall's thickness, clear of both.
    EXPECT_EQ(House().PlaceOf({1.5f, 0, 4.08f}, {2.5f, 2, 4.12f}), 2 * 4);
}

TEST(RoomCulling, ThingsPlacedOutsideAreHiddenByTheRoomEvenWhenTheirBoundsSpanIt) {
    Camera camera;
    camera.position = {2, 1.5f, 1};
    RoomCulling walls;
    walls.Begin(House(), ProjectionMatrix(camera, 16.0f / 9.0f) * ViewMatrix(camera),
                camera.position);
    // Trees all round the house, batched together: their bounds take in both rooms.
    const glm::vec3 lo{-20, 0, -20}, hi{20, 10, 20};
    EXPECT_TRUE(walls.MaySee(-1, lo, hi));
    EXPECT_FALSE(walls.MaySee(0, lo, hi));
    EXPECT_TRUE(walls.MaySee(2 * 1, lo, hi)) << "placed across a room's walls";
}

TEST(RoomCulling, WhatIsSeenOnlyThroughADoorwayIsDrawnOnlyWhereTheDoorwayIs) {
    Camera camera;
    camera.position = {2, 1.5f, 1};
    const glm::mat4 viewProjection = ProjectionMatrix(camera, 16.0f / 9.0f) * ViewMatrix(camera);
    RoomCulling walls;
    walls.Begin(House(), viewProjection, camera.position);
    // Where the doorway between the rooms is on the screen.
    glm::vec2 doorLo(INFINITY), doorHi(-INFINITY);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner{i & 1 ? 2.5f : 1.5f, i & 2 ? 2.1f : 0.0f, i & 4 ? 4.4f : 3.8f};
        const glm::vec4 clip = viewProjection * glm::vec4(corner, 1.0f);
        doorLo = glm::min(doorLo, glm::vec2(clip) / clip.w);
        doorHi = glm::max(doorHi, glm::vec2(clip) / clip.w);
    }
    // A long bench across the back room, wider on the screen than the doorway.
    RoomCulling::Rect through;
    ASSERT_TRUE(walls.MaySee(-1, {0.2f, 0, 6}, {3.8f, 0.5f, 6.5f}, &through));
    EXPECT_GE(through.lo.x, doorLo.x - 1e-4f);
    EXPECT_LE(through.hi.x, doorHi.x + 1e-4f);
    EXPECT_GE(through.lo.y, doorLo.y - 1e-4f);
    EXPECT_LE(through.hi.y, doorHi.y + 1e-4f);
    // The wall between the rooms is across them: seen anywhere.
    ASSERT_TRUE(walls.MaySee(-1, {0, 0, 4}, {4, 3, 4.2f}, &through));
    EXPECT_EQ(through.lo, glm::vec2(-1.0f));
    EXPECT_EQ(through.hi, glm::vec2(1.0f));
}

// The parts of the house above as lamps and things know them.
constexpr RoomBits kOutdoors = 1, kFront = 2, kBack = 4, kCupboard = 8;

TEST(RoomLighting, ALampLightsItsRoomAndThroughTheOpeningsItReachesTheRoomsBeyond) {
    const RoomLayout& walls = House();
    struct Lamp {
        const char* what;
        glm::vec3 at;
        float range;
        RoomBits lights;
    };
    for (const Lamp& lamp : std::initializer_list<Lamp>{
             {"a lamp by the front door, short of the inner one",
              {1, 2.5f, 1},
              2,
              kFront | kOutdoors},
             {"a bright lamp in the back room, one door deep only",
              {1, 2.5f, 6},
              10,
              kBack | kFront},
             {"a candle in the shut cupboard", {3.5f, 0.5f, 7.5f}, 5, kCupboard},
             {"a porch lamp before the front door", {2, 2, -2}, 3, kOutdoors | kFront},
             {"a lamp post across the garden", {2, 3, -8}, 3, kOutdoors},
         })
        EXPECT_EQ(walls.LitBy(lamp.at, lamp.range), lamp.lights) << lamp.what;
}

TEST(RoomLighting, AThingTakesLightFromEveryRoomItTouches) {
    const RoomLayout& walls = House();
    struct Touch {
        const char* what;
        glm::vec3 lo, hi;
        RoomBits rooms;
    };
    for (const Touch& t : std::initializer_list<Touch>{
             {"a chair in the front room", {0.5f, 0, 3}, {1, 1, 3.5f}, kFront},
             {"a jar in the cupboard, which is in the back room",
              {3.3f, 0.2f, 7.5f},
              {3.6f, 0.5f, 7.8f},
              kCupboard},
             {"the wall between the rooms", {0, 0, 4}, {4, 3, 4.2f}, kFront | kBack | kOutdoors},
             {"the cupboard's wall", {2.9f, 0, 7}, {3.1f, 1, 8}, kBack | kCupboard},
             {"the door shut between the rooms",
              {1.5f, 0, 4.08f},
              {2.5f, 2, 4.12f},
              kFront | kBack | kOutdoors},
             {"a mat in the front door", {1.6f, 0, -0.2f}, {2.4f, 0.02f, 1}, kFront | kOutdoors},
             {"a tree in the garden", {6, 0, 0}, {7, 5, 1}, kOutdoors},
         })
        EXPECT_EQ(walls.Touched(t.lo, t.hi), t.rooms) << t.what;
}

TEST(RoomLayout, IsWorkedOutAgainOnlyWhenItsRoomsOrOpeningsChange) {
    RoomLayout layout;
    EXPECT_FALSE(layout.Set({}, {})) << "none to begin with";
    EXPECT_TRUE(layout.Set(kRooms, kOpenings));
    EXPECT_FALSE(layout.Set(kRooms, kOpenings));
    std::vector<Box> moved = kOpenings;
    moved[1].lo.x += 0.5f;
    EXPECT_TRUE(layout.Set(kRooms, moved));
    EXPECT_EQ(layout.openings()[1].lo.x, 2.0f);
    EXPECT_TRUE(layout.Set(std::span(kRooms).first(2), moved)) << "the cupboard gone";
    EXPECT_EQ(layout.RoomAt({3.5f, 0.5f, 7.5f}), 1);
}

TEST(RoomLighting, WithoutRoomsEveryLampLightsEverything) {
    RoomLayout walls;
    walls.Set({}, kOpenings);
    EXPECT_EQ(walls.LitBy({1, 2.5f, 1}, 2), kEveryRoom);
    EXPECT_EQ(walls.Touched({0.5f, 0, 3}, {1, 1, 3.5f}), kEveryRoom);
}

}  // namespace
}  // namespace engine::gl
