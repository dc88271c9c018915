/*
 * Exercises a physics world through trigger events, edits to bodies, ray casts, sweeps, contacts
 * and repeatable results. Trigger tests pose or change bodies, call Step, then read triggerEvents,
 * which holds the events of the latest step; they spell a pair's history as a string with one
 * letter per step. Query tests need no Step after an edit, because rays, sweeps and contacts must
 * see the change at once. Tests build either the two-room level, whose door starts disabled unless
 * true is passed, or a bare world with a few bodies. No world is shared between tests, so slot
 * numbers and event lists start afresh.
 */
#include "engine/physics/backend/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "tests/engine/physics/TwoRoomsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::physics {
namespace {

using test::TwoRoomsWorld;

// Differs from the level's door (1000) and trigger (2000) ids, so an event that mixed up its two
// user ids would be noticed.
constexpr UserId kProbeUser = 77;

// The default radius of 0.3 is part of the expected step counts in the pass-through test, so
// changing it shifts those strings.
BodyId AddSphere(PhysicsWorld& world, BodyKind kind, glm::vec3 at, UserId user,
                 float radius = 0.3f) {
    // Fields not set here, such as layer and mass, keep their BodyDesc defaults.
    BodyDesc desc;
    desc.kind = kind;
    desc.shape = SphereShape{radius};
    desc.pose.position = at;
    desc.userId = user;
    return world.CreateBody(desc);
}

// One letter per step for what the trigger said about `other`: Enter, Stay, eXit, or '.'.
char PhaseLetter(const PhysicsWorld& world, BodyId trigger, BodyId other) {
    // The dot also means "no event found yet": a second event for the same pair finds the letter
    // already replaced and fails the check in the loop.
    char letter = '.';
    for (const TriggerEvent& e : world.triggerEvents()) {
        // The whole BodyId is compared, so an event about an earlier body in the same slot is not
        // credited to the new one.
        if (e.trigger != trigger || e.other != other) continue;
        EXPECT_EQ(letter, '.') << "two events for one pair in one step";
        letter = e.phase == TriggerPhase::Enter ? 'E' : e.phase == TriggerPhase::Stay ? 'S' : 'X';
    }
    return letter;
}

// ---------------------------------------------------------------------------------------------
// Triggers

TEST(PhysicsTriggers, KinematicBodyPassingThroughEntersOnceStaysEveryStepAndExitsOnce) {
    TwoRoomsWorld level;
    PhysicsWorld& world = level.world;
    // The odd 0.05 keeps the sphere clear of exact touching. Contact begins at x = -0.8, and the
    // steps on either side are x = -0.85 (k = 21) and x = -0.75 (k = 22), so rounding cannot
    // decide which step enters.
    const BodyId probe = AddSphere(world, BodyKind::Kinematic, {-2.95f, 1, 0}, kProbeUser);

    std::string story;
    for (int k = 0; k < 60; ++k) {
        // Posed before the step, so letter k describes the position for k. The walk ends at x =
        // 2.95 for k = 59, well past the volume.
        world.SetPose(probe, {{-2.95f + 0.1f * k, 1, 0}});
        world.Step();
        story += PhaseLetter(world, level.trigger, probe);
        // The probe is the one moving body in this level, so whatever event turns up must carry
        // this pair of user ids.
        for (const TriggerEvent& e : world.triggerEvents()) {
            EXPECT_EQ(e.triggerUserId, TwoRoomsWorld::kTriggerUser);
            EXPECT_EQ(e.otherUserId, kProbeUser);
        }
    }
    // The volume spans x in [-0.5, 0.5] and the sphere reaches 0.3 either side of its centre,
    // so it overlaps at k = 22..37.
    EXPECT_EQ(story,
              std::string(22, '.') + "E" + std::string(15, 'S') + "X" + std::string(21, '.'));
}

TEST(PhysicsTriggers, BodyDisabledOrRemovedInsideRaisesExit) {
    // Both ways of vanishing must tell the same story, each in a fresh level.
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removed" : "disabled");
        TwoRoomsWorld level;
        PhysicsWorld& world = level.world;
        const BodyId probe = AddSphere(world, BodyKind::Kinematic, {0, 1, 0}, kProbeUser);

        std::string story;
        for (int k = 0; k < 5; ++k) {
            // The change falls between the second and third steps: k = 0 enters, k = 1 stays, k =
            // 2 exits, and the last two steps are silent.
            if (k == 2) {
                if (remove)
                    world.RemoveBody(probe);
                else
                    world.SetEnabled(probe, false);
            }
            world.Step();
            // After removal the id no longer names a body, yet the exit event must still carry it
            // or PhaseLetter would return a dot here.
            story += PhaseLetter(world, level.trigger, probe);
        }
        EXPECT_EQ(story, "ESX..");
    }
}

TEST(PhysicsTriggers, DisabledTriggerExitsWhatWasInsideAndEntersItAgainWhenEnabled) {
    TwoRoomsWorld level;
    PhysicsWorld& world = level.world;
    const BodyId probe = AddSphere(world, BodyKind::Kinematic, {0, 1, 0}, kProbeUser);

    std::string story;
    for (int k = 0; k < 6; ++k) {
        // Switching the trigger off ends the overlap with an exit at k = 2, and k = 3 is silent.
        // Switched on again at k = 4, it must report Enter and not Stay, so the earlier overlap is
        // not carried across the gap.
        if (k == 2) world.SetEnabled(level.trigger, false);
        if (k == 4) world.SetEnabled(level.trigger, true);
        world.Step();
        story += PhaseLetter(world, level.trigger, probe);
    }
    EXPECT_EQ(story, "ESX.ES");
}

TEST(PhysicsTriggers, OnlyKinematicAndDynamicBodiesCount) {
    TwoRoomsWorld level;
    PhysicsWorld& world = level.world;
    // All three spheres overlap the corridor volume, which spans z from -1 to 1. The falling one
    // passes the other two without touching: at its closest it is about 0.54 from the small
    // trigger's centre, where the radii add up to 0.5. One event in total therefore means the
    // static body and the other trigger were both left out.
    const BodyId still = AddSphere(world, BodyKind::Static, {0, 1, 0.7f}, 1);
    const BodyId otherTrigger = AddSphere(world, BodyKind::Trigger, {0, 1, -0.5f}, 2);
    const BodyId falling = AddSphere(world, BodyKind::Dynamic, {0.2f, 1.5f, 0}, 3, 0.2f);

    world.Step();
    ASSERT_EQ(world.triggerEvents().size(), 1u);
    EXPECT_EQ(world.triggerEvents()[0].other, falling);
    EXPECT_EQ(world.triggerEvents()[0].phase, TriggerPhase::Enter);

    // The dynamic sphere drops onto the floor and comes to rest on it, still inside.
    for (int k = 0; k < 100; ++k) world.Step();
    // The floor's top is y = 0, so a sphere of radius 0.2 rests with its centre at 0.2. The volume
    // also starts at y = 0, which keeps the resting sphere inside it.
    EXPECT_NEAR(world.GetPose(falling).position.y, 0.2f, 0.02f);
    EXPECT_NEAR(glm::length(world.GetLinearVelocity(falling)), 0.0f, 0.05f);
    ASSERT_EQ(world.triggerEvents().size(), 1u);
    EXPECT_EQ(world.triggerEvents()[0].phase, TriggerPhase::Stay);
    // Shows that both bodies really exist, so their silence comes from their kind and not from a
    // refused creation.
    EXPECT_TRUE(world.Contains(still));
    EXPECT_TRUE(world.Contains(otherTrigger));
}

TEST(PhysicsTriggers, EventsComeInCreationOrderWithRemovedTriggersFirst) {
    PhysicsWorld world;
    // The two triggers share a centre and overlap fully, but triggers do not report each other, so
    // just the kinematic bodies appear in the lists below.
    const BodyId first = AddSphere(world, BodyKind::Trigger, {0, 0, 0}, 10, 2.0f);
    const BodyId second = AddSphere(world, BodyKind::Trigger, {0, 0, 0}, 20, 2.0f);
    // The later body takes the freed, lower slot: order must follow creation, not slots.
    const BodyId placeholder = AddSphere(world, BodyKind::Kinematic, {50, 0, 0}, 0);
    const BodyId older = AddSphere(world, BodyKind::Kinematic, {0, 0, 0}, 1);
    world.RemoveBody(placeholder);
    const BodyId younger = AddSphere(world, BodyKind::Kinematic, {0, 0, 0}, 2);
    // A precondition of the test: if the freed slot were not reused, creation order and slot order
    // would agree and the checks below could not tell them apart.
    ASSERT_LT(younger.index, older.index);

    // Reads the world's current events at each call, so it has to be called after the step it is
    // meant to describe.
    const auto pairs = [&] {
        std::vector<std::pair<UserId, UserId>> seen;
        for (const TriggerEvent& e : world.triggerEvents())
            seen.emplace_back(e.triggerUserId, e.otherUserId);
        return seen;
    };
    using Pairs = std::vector<std::pair<UserId, UserId>>;
    world.Step();
    // Sorted by trigger first and by body second. Body 1 comes before body 2 although body 2 has
    // the lower index.
    EXPECT_EQ(pairs(), (Pairs{{10, 1}, {10, 2}, {20, 1}, {20, 2}}));

    // A removed trigger still owes one exit for each body that was inside it, and these carry its
    // old id and user id. The surviving trigger carries on with Stay.
    world.RemoveBody(first);
    world.Step();
    EXPECT_EQ(pairs(), (Pairs{{10, 1}, {10, 2}, {20, 1}, {20, 2}}));
    EXPECT_EQ(world.triggerEvents()[0].phase, TriggerPhase::Exit);
    EXPECT_EQ(world.triggerEvents()[1].phase, TriggerPhase::Exit);
    EXPECT_EQ(world.triggerEvents()[2].phase, TriggerPhase::Stay);
    EXPECT_EQ(world.triggerEvents()[0].trigger, first);

    // The exits are reported for one step only; after that the removed trigger has nothing left to
    // say.
    world.Step();
    EXPECT_EQ(pairs(), (Pairs{{20, 1}, {20, 2}}));
    EXPECT_EQ(second, world.triggerEvents()[0].trigger);
}

TEST(PhysicsTriggers, ABodyMadeInTheSlotOfARemovedMoverCountsByItsOwnKind) {
    PhysicsWorld world;
    const BodyId volume = AddSphere(world, BodyKind::Trigger, {0, 0, 0}, 10, 2.0f);
    const BodyId mover = AddSphere(world, BodyKind::Kinematic, {0, 0, 0}, 1);
    world.Step();
    EXPECT_EQ(PhaseLetter(world, volume, mover), 'E');

    // Removal and creation happen between two steps, so the next step finds an overlapping body at
    // the same index as before. Matching by index alone would report Stay for the static rock;
    // what must come is a single exit for the mover.
    world.RemoveBody(mover);
    const BodyId rock = AddSphere(world, BodyKind::Static, {0, 0, 0}, 2);
    ASSERT_EQ(rock.index, mover.index);
    world.Step();
    ASSERT_EQ(world.triggerEvents().size(), 1u) << "static geometry never triggers";
    EXPECT_EQ(world.triggerEvents()[0].phase, TriggerPhase::Exit);

    world.RemoveBody(rock);
    // The reverse change: a mover made after the static body is gone must be picked up as a new
    // arrival.
    const BodyId next = AddSphere(world, BodyKind::Kinematic, {0, 0, 0}, 3);
    world.Step();
    EXPECT_EQ(PhaseLetter(world, volume, next), 'E');
}

// Steps in which nothing moves repeat the last answer; the first change after them must not.
TEST(PhysicsTriggers, ABodyThatStoodStillInsideLeavesOnTheFirstChange) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; world and
        // ids come in as arguments.
        void (*change)(PhysicsWorld&, BodyId volume, BodyId body);
    };
    const Case cases[] = {
        {"body moved out",
         [](PhysicsWorld& w, BodyId, BodyId b) {
             w.SetPose(b, {{5, 0, 0}});
         }},
        {"volume moved away",
         [](PhysicsWorld& w, BodyId v, BodyId) {
             w.SetPose(v, {{0, 5, 0}});
         }},
        {"volume shrunk",
         [](PhysicsWorld& w, BodyId v, BodyId) { w.SetShape(v, SphereShape{0.1f}); }},
        {"body switched off", [](PhysicsWorld& w, BodyId, BodyId b) { w.SetEnabled(b, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        // The radii add up to 1.3 and the centres are 0.8 apart, so the body starts inside.
        // Shrinking the volume to 0.1 lowers the reach to 0.4, which is less than 0.8; the two
        // moves put the centres at least 5 apart.
        const BodyId volume = AddSphere(world, BodyKind::Trigger, {0, 0, 0}, 10, 1.0f);
        const BodyId body = AddSphere(world, BodyKind::Kinematic, {0.8f, 0, 0}, 1);
        std::string story;
        for (int k = 0; k < 4; ++k) {
            // Setting the pose the body already has must not count as leaving or entering: the
            // four steps read E, S, S, S.
            world.SetPose(body, {{0.8f, 0, 0}});
            world.Step();
            story += PhaseLetter(world, volume, body);
        }
        c.change(world, volume, body);
        world.Step();
        // The exit must come on the very first step after the change, not one step late.
        story += PhaseLetter(world, volume, body);
        EXPECT_EQ(story, "ESSSX");
    }
}

// ---------------------------------------------------------------------------------------------
// Bodies

TEST(PhysicsBodies, MovedAndResizedBodiesAreSeenAtOnce) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.shape = BoxShape{{0.5f, 0.5f, 0.5f}};
    desc.kind = BodyKind::Kinematic;
    desc.pose.position = {0, 0, 5};
    const BodyId box = world.CreateBody(desc);

    // Casts anew at each call, and no Step runs between the edits below, so the distances show
    // that queries follow the body's state directly.
    auto ahead = [&] { return world.RayCast({0, 0, 0}, {0, 0, 1}, 10); };
    ASSERT_TRUE(ahead());
    EXPECT_NEAR(ahead()->distance, 4.5f, 1e-4f);

    // With the ray starting at z = 0, the distance is the centre's z minus the half depth or
    // radius: 5 - 0.5 = 4.5 at first, then 3 - 0.5 = 2.5, 3 - 2 = 1 for the deeper box, and 3 -
    // 0.25 = 2.75 for the sphere.
    world.SetPose(box, {{0, 0, 3}});
    EXPECT_NEAR(ahead()->distance, 2.5f, 1e-4f);
    world.SetShape(box, BoxShape{{0.5f, 0.5f, 2.0f}});
    EXPECT_NEAR(ahead()->distance, 1.0f, 1e-4f);
    world.SetShape(box, SphereShape{0.25f});
    EXPECT_NEAR(ahead()->distance, 2.75f, 1e-4f);

    // A trigger grown to reach a body reports it on the next step.
    const BodyId trigger = AddSphere(world, BodyKind::Trigger, {-3, 0, 0}, 5, 0.5f);
    // The centres are 2 apart. Radii 0.5 and 0.3 leave a gap of 1.2; after the trigger grows to
    // 2.0 they reach 2.3 and overlap.
    const BodyId probe = AddSphere(world, BodyKind::Kinematic, {-1, 0, 0}, 6, 0.3f);
    world.Step();
    EXPECT_EQ(PhaseLetter(world, trigger, probe), '.');
    world.SetShape(trigger, SphereShape{2.0f});
    world.Step();
    EXPECT_EQ(PhaseLetter(world, trigger, probe), 'E');
}

TEST(PhysicsBodies, RemovedIdNamesNothingEvenWhenItsSlotIsReused) {
    QuietLog quiet;
    PhysicsWorld world;
    const BodyId old = AddSphere(world, BodyKind::Kinematic, {0, 0, 3}, 1);
    world.RemoveBody(old);
    const BodyId reused = AddSphere(world, BodyKind::Kinematic, {0, 0, 3}, 2);
    ASSERT_EQ(reused.index, old.index);
    // The index is the same but the ids compare unequal, which is what lets the world reject a
    // stale id.
    EXPECT_NE(reused, old);
    EXPECT_FALSE(world.Contains(old));

    // Calls through the stale id must leave the new body in the slot alone. Had one of them
    // reached it, the ray below would miss: the body would be disabled, 90 units out of range, or
    // gone.
    world.SetEnabled(old, false);
    world.SetPose(old, {{0, 0, 100}});
    world.RemoveBody(old);
    // Zero is the answer for an id that names no body.
    EXPECT_EQ(world.GetUserId(old), 0u);
    const auto hit = world.RayCast({0, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, reused);
    EXPECT_EQ(hit->userId, 2u);
}

TEST(PhysicsBodies, DescriptionsThatCannotMakeABodyAreRefused) {
    QuietLog quiet;
    // A valid mesh in itself, so the cases using it are refused because of the body's kind and not
    // because of its geometry.
    const MeshShape triangle{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}};
    struct Case {
        const char* what;
        BodyDesc desc;
    };
    // Starts from a sphere of radius 1 and applies one change, so that a refusal can be put down
    // to the thing the case is named after.
    const auto with = [](auto change) {
        BodyDesc desc;
        desc.shape = SphereShape{1};
        change(desc);
        return desc;
    };
    const Case cases[] = {
        {"negative radius", with([](BodyDesc& d) { d.shape = SphereShape{-1}; })},
        {"flat box", with([](BodyDesc& d) {
             d.shape = BoxShape{{1, 0, 1}};
         })},
        {"capsule without radius", with([](BodyDesc& d) {
             d.shape = CapsuleShape{0, 2};
         })},
        {"layer 32", with([](BodyDesc& d) { d.layer = 32; })},
        {"negative layer", with([](BodyDesc& d) { d.layer = -1; })},
        {"massless dynamic", with([&](BodyDesc& d) {
             d.kind = BodyKind::Dynamic;
             d.mass = 0;
         })},
        {"moving mesh", with([&](BodyDesc& d) {
             d.kind = BodyKind::Kinematic;
             d.shape = triangle;
         })},
        {"mesh trigger", with([&](BodyDesc& d) {
             d.kind = BodyKind::Trigger;
             d.shape = triangle;
         })},
        {"index past the vertices", with([](BodyDesc& d) {
             // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
             d.shape = MeshShape{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}};
         })},
        {"partial triangle", with([](BodyDesc& d) {
             // Four indices make one triangle with one left over; the count has to be a multiple
             // of three.
             d.shape = MeshShape{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0}};
         })},
        {"empty mesh", with([](BodyDesc& d) { d.shape = MeshShape{}; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsWorld world;
        EXPECT_FALSE(world.CreateBody(c.desc).valid());
        // Looks straight down through the origin, where the body would stand, with triggers
        // included so that a half-made trigger would show up too.
        EXPECT_FALSE(world.RayCast({0, 5, 0}, {0, -1, 0}, 10, {.triggers = TriggerMode::Include}));
    }

    PhysicsWorld world;
    const BodyId sphere = AddSphere(world, BodyKind::Kinematic, {0, 0, 3}, 1, 1.0f);
    // A refused shape must leave the old one in place. Radius 1 at z = 3 still gives a distance of
    // 2; the mesh is turned down because the body is kinematic.
    world.SetShape(sphere, SphereShape{-2});
    world.SetShape(sphere, triangle);
    EXPECT_NEAR(world.RayCast({0, 0, 0}, {0, 0, 1}, 10)->distance, 2.0f, 1e-4f);
}

// ---------------------------------------------------------------------------------------------
// Ray casts

TEST(PhysicsRays, ProbeHalfAUnitAheadHitsTheDoorOnlyWhenItIsInFrontAndEnabled) {
    struct Case {
        const char* what;
        float x;
        float facing;
        bool doorEnabled;
        bool hits;
    };
    // The door's corridor face is at x = 3.95.
    const Case cases[] = {
        {"door just ahead", 3.6f, +1, true, true},
        {"door out of reach", 3.3f, +1, true, false},
        {"facing away", 3.6f, -1, true, false},
        {"door open", 3.6f, +1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoRoomsWorld level(c.doorEnabled);
        // The ray is 0.5 long: from x = 3.6 it reaches 4.1 and crosses the face after 0.35, from
        // 3.3 it ends at 3.8, short of the door.
        const auto hit = level.world.RayCast({c.x, 1, 0}, {c.facing, 0, 0}, 0.5f);
        ASSERT_EQ(hit.has_value(), c.hits);
        // Cases that expect a miss have no hit to inspect.
        if (!hit) continue;
        EXPECT_EQ(hit->body, level.door);
        EXPECT_EQ(hit->userId, TwoRoomsWorld::kDoorUser);
        EXPECT_EQ(hit->layer, TwoRoomsWorld::kDoorLayer);
        EXPECT_NEAR(hit->distance, 0.35f, 1e-4f);
        EXPECT_NEAR(hit->point.x, 3.95f, 1e-4f);
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    }
}

TEST(PhysicsRays, LayerMasksLeaveOutLayers) {
    TwoRoomsWorld level(true);
    // Starts just beyond the trigger volume, which ends at x = 0.5, and level with the middle of
    // the doorway.
    const glm::vec3 from{0.8f, 1, 0};
    const LayerMask withoutDoor = kAllLayers & ~LayerBit(TwoRoomsWorld::kDoorLayer);

    EXPECT_EQ(level.world.RayCast(from, {1, 0, 0}, 20)->body, level.door);
    // An empty mask selects no layer at all, so even the door straight ahead is not hit.
    EXPECT_FALSE(level.world.RayCast(from, {1, 0, 0}, 20, {.layers = 0}));
    EXPECT_EQ(
        level.world.RayCast(from, {1, 0, 0}, 20, {.layers = LayerBit(TwoRoomsWorld::kDoorLayer)})
            ->body,
        level.door);
    // Past the door the ray goes on to room B's far wall.
    const auto far = level.world.RayCast(from, {1, 0, 0}, 20, {.layers = withoutDoor});
    ASSERT_TRUE(far);
    // The far wall's centre is x = 10.1 with a half thickness of 0.1. The ray runs at z = 0,
    // between the step, which ends at z = -1, and the platform, which starts at z = 1.25.
    EXPECT_NEAR(far->point.x, 10.0f, 1e-4f);
}

TEST(PhysicsRays, TriggersAreIgnoredUnlessIncludedAndTheNearestHitWins) {
    TwoRoomsWorld level(true);
    const glm::vec3 from{-3, 1, 0};

    const auto plain = level.world.RayCast(from, {1, 0, 0}, 20);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->body, level.door);

    const auto withTriggers =
        level.world.RayCast(from, {1, 0, 0}, 20, {.triggers = TriggerMode::Include});
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->userId, TwoRoomsWorld::kTriggerUser);
    // From x = -3 the trigger's near face at -0.5 is 2.5 away, against 6.95 for the door, so the
    // trigger wins once it is included.
    EXPECT_NEAR(withTriggers->distance, 2.5f, 1e-4f);

    // The caller's own body can be left out.
    const auto past = level.world.RayCast(
        from, {1, 0, 0}, 20, {.triggers = TriggerMode::Include, .ignore = level.trigger});
    EXPECT_EQ(past->body, level.door);
}

TEST(PhysicsRays, DirectionIsNormalisedAndDegenerateRaysHitNothing) {
    TwoRoomsWorld level(true);
    // Distances are in world units whatever the direction's length: 3.95 - 3 = 0.95. Scaled by the
    // given length of 7, the result would be about 0.14.
    EXPECT_NEAR(level.world.RayCast({3, 1, 0}, {7, 0, 0}, 2)->distance, 0.95f, 1e-4f);
    // A zero direction cannot be normalised, and a zero or negative length leaves nothing to
    // travel. These come back as a miss, although the door lies ahead.
    EXPECT_FALSE(level.world.RayCast({3, 1, 0}, {0, 0, 0}, 2));
    EXPECT_FALSE(level.world.RayCast({3, 1, 0}, {1, 0, 0}, 0));
    EXPECT_FALSE(level.world.RayCast({3, 1, 0}, {1, 0, 0}, -2));
}

// ---------------------------------------------------------------------------------------------
// Sweeps and contacts

TEST(PhysicsSweeps, SweepStopsAtFirstContactAndDisabledBodiesTakeNoPart) {
    TwoRoomsWorld level(true);
    const SphereShape ball{0.25f};
    const Pose start{{3, 1, 0}};

    const auto hit = level.world.Sweep(ball, start, {1, 0, 0}, 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, level.door);
    // The distance is how far the ball's centre travels, not how far away the surface is: 3.95 -
    // 0.25 - 3 = 0.7.
    EXPECT_NEAR(hit->distance, 0.7f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);

    // Resting against the door and moving away from it, the sweep is not held back.
    const Pose touching{{3.95f - 0.25f, 1, 0}};
    EXPECT_FALSE(level.world.Sweep(ball, touching, {-1, 0, 0}, 1));

    std::vector<Contact> contacts;
    // This box spans y from 0.8 to 1.2 and z from -0.2 to 0.2, clear of the floor and of the walls
    // beside the doorway, so the door is its single contact.
    level.world.FindContacts(BoxShape{{0.2f, 0.2f, 0.2f}}, {{4.0f, 1, 0}}, {}, contacts);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].body, level.door);
    EXPECT_GT(contacts[0].depth, 0.0f);

    level.world.SetEnabled(level.door, false);
    EXPECT_NE(level.world.Sweep(ball, start, {1, 0, 0}, 5)->body, level.door);
    // The vector still holds the door's contact from the earlier call, so an empty result also
    // shows that FindContacts replaces the contents and does not append.
    level.world.FindContacts(BoxShape{{0.2f, 0.2f, 0.2f}}, {{4.0f, 1, 0}}, {}, contacts);
    EXPECT_TRUE(contacts.empty());
    // The same ray that hits the enabled door after 0.35.
    EXPECT_FALSE(level.world.RayCast({3.6f, 1, 0}, {1, 0, 0}, 0.5f));
}

TEST(PhysicsSweeps, ContactNormalPushesTheShapeOut) {
    PhysicsWorld world;
    BodyDesc wall;
    wall.shape = BoxShape{{0.1f, 2, 2}};
    world.CreateBody(wall);

    std::vector<Contact> contacts;
    const SphereShape ball{0.5f};
    const Pose pose{{0.5f, 0, 0}};  // 0.1 m into the wall's +x face.
    world.FindContacts(ball, pose, {}, contacts);
    ASSERT_EQ(contacts.size(), 1u);
    // The normal points from the wall towards the ball, the direction in which the ball has to
    // move to get free.
    EXPECT_NEAR(contacts[0].normal.x, 1.0f, 1e-3f);
    EXPECT_NEAR(contacts[0].depth, 0.1f, 1e-3f);

    // Moving by the depth alone would leave the ball exactly touching, where rounding decides the
    // outcome. The extra 0.001 puts its centre near x = 0.601 and its edge at 0.101, just off the
    // face at 0.1.
    const Pose out{pose.position + contacts[0].normal * (contacts[0].depth + 1e-3f)};
    world.FindContacts(ball, out, {}, contacts);
    EXPECT_TRUE(contacts.empty());
}

// ---------------------------------------------------------------------------------------------
// Repeated queries

// A query asked again is answered from memory while nothing has changed: each change must reach
// the next answer to the very same question.
TEST(PhysicsQueries, TheSameQueryAskedAgainSeesEveryChangeInBetween) {
    QueryOptions options;
    // Leaves out layer 5 alone, so moving the box onto that layer hides it without touching its
    // pose or shape.
    options.layers = ~LayerBit(5);
    // Puts three fixed questions to the world and demands that they agree, so a change that
    // reaches only one kind of query fails here. The single result then stands for all three.
    const auto found = [&](PhysicsWorld& world) {
        std::vector<Contact> contacts;
        world.FindContacts(SphereShape{0.3f}, {{0, 0.3f, 4.5f}}, options, contacts);
        const bool ray = world.RayCast({0, 0.3f, 0}, {0, 0, 1}, 10, options).has_value();
        const bool sweep =
            world.Sweep(SphereShape{0.1f}, {{0, 0.3f, 0}}, {0, 0, 1}, 10, options).has_value();
        EXPECT_EQ(ray, sweep);
        EXPECT_EQ(ray, !contacts.empty());
        return ray;
    };
    const auto addBox = [](PhysicsWorld& world) {
        BodyDesc desc;
        desc.shape = BoxShape{{0.5f, 0.5f, 0.5f}};
        desc.pose.position = {0, 0, 5};
        return world.CreateBody(desc);
    };

    struct Case {
        const char* name;
        void (*change)(PhysicsWorld&, BodyId);
    };
    const Case cases[] = {
        {"moved away",
         [](PhysicsWorld& w, BodyId b) {
             w.SetPose(b, {{0, 20, 5}});
         }},
        {"switched off", [](PhysicsWorld& w, BodyId b) { w.SetEnabled(b, false); }},
        {"removed", [](PhysicsWorld& w, BodyId b) { w.RemoveBody(b); }},
        {"put on a layer left out", [](PhysicsWorld& w, BodyId b) { w.SetLayer(b, 5); }},
        {"shrunk out of reach",
         [](PhysicsWorld& w, BodyId b) {
             // The smaller box tops out at y = 0.1. The ray passes at 0.3, the swept ball reaches
             // down to 0.2, and the contact sphere's centre is about 0.45 from the box with a
             // radius of 0.3, so all three miss.
             w.SetShape(b, BoxShape{{0.1f, 0.1f, 0.1f}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        const BodyId box = addBox(world);
        // Also gives the world an answer to remember, without which the change below would have
        // nothing stale to expose.
        EXPECT_TRUE(found(world));
        // Posed where it already is, it is still there.
        world.SetPose(box, world.GetPose(box));
        EXPECT_TRUE(found(world));
        c.change(world, box);
        EXPECT_FALSE(found(world));
    }

    PhysicsWorld world;
    // Asked while the world is empty, so that creating a body must overturn a remembered miss as
    // well.
    EXPECT_FALSE(found(world));
    addBox(world);
    EXPECT_TRUE(found(world)) << "a body made in the way";

    // A ball the simulation drops through the ray, asked about every step.
    PhysicsWorld falling;
    // There is no floor in this world, so the ball keeps falling. The ray at y = 0.3 meets it
    // while its centre is between about 0.5 and 0.1.
    const BodyId ball = AddSphere(falling, BodyKind::Dynamic, {0, 1, 5}, 1, 0.2f);
    std::string seen;
    for (int k = 0; k < 30; ++k) {
        // The same ray is asked before each step and no setter is called in between, so the
        // simulation's own movement has to refresh the answer.
        seen += falling.RayCast({0, 0.3f, 0}, {0, 0, 1}, 10).has_value() ? 'x' : '.';
        falling.Step();
    }
    // The ball must be seen at least once on its way down and be gone by the last query.
    EXPECT_NE(seen.find("x"), std::string::npos) << seen;
    EXPECT_EQ(seen.back(), '.') << seen;
    EXPECT_LT(falling.GetPose(ball).position.y, -0.5f);
}

// ---------------------------------------------------------------------------------------------
// Determinism

TEST(PhysicsDeterminism, SameCallsGiveSameEventsAndPoses) {
    // Builds its own level on each call, so the two runs share no state and differ only if the
    // simulation itself does.
    const auto run = [] {
        TwoRoomsWorld level;
        PhysicsWorld& world = level.world;
        const BodyId walker = AddSphere(world, BodyKind::Kinematic, {-2, 1, 0}, 1);
        const BodyId ball = AddSphere(world, BodyKind::Dynamic, {0.1f, 1.8f, 0.2f}, 2, 0.2f);
        world.SetLinearVelocity(ball, {1.5f, 0, -0.5f});
        std::vector<TriggerEvent> events;
        for (int k = 0; k < 150; ++k) {
            // Carries the walker from x = -2 to 2.47, in one side of the trigger volume and out of
            // the other, so the run covers all three phases.
            world.SetPose(walker, {{-2 + 0.03f * k, 1, 0}});
            world.Step();
            // The world's list covers just the latest step, so it is copied out before the next
            // one.
            events.insert(events.end(), world.triggerEvents().begin(), world.triggerEvents().end());
        }
        return std::make_pair(events, world.GetPose(ball).position);
    };
    const auto first = run();
    const auto second = run();
    // Two empty lists would compare equal and prove nothing.
    EXPECT_FALSE(first.first.empty());
    EXPECT_EQ(first.first, second.first);
    // Compared exactly, with no tolerance: even a last-digit difference between the two runs is a
    // failure.
    EXPECT_EQ(first.second, second.second);
}

}  // namespace
}  // namespace engine::physics
