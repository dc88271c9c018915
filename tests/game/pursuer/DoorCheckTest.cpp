// The door check: the chasing ghost, dropped into each episode as the game ships it, is walked
// through every door that opens, from both sides, after a quarry standing beyond it. She must
// never stand still for 2 s of game time on the way, and must get through; a pantry door she
// meets shut must be pushed open by her probe. Hinged doors and the gate are opened first, as the
// player would have opened them; a door that never opens is not a way through and is left out.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ShippedEpisode.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "game/interactables/Door02.h"
#include "game/interactables/Doors.h"
#include "game/interactables/FenceDoorOpen.h"

namespace game::test {
namespace {

constexpr const char* kGhost = "/Door check ghost";
constexpr const char* kQuarry = "/Door check quarry";

struct Doorway {
    std::string path;
    glm::vec3 centre{0.0f};
    glm::vec3 through{0.0f};  // Across the doorway, horizontal.
    bool pushed = false;      // A pantry door, which she has to open herself.
};

class DoorCheck : public ShippedEpisode {
  protected:
    // The episode as shipped, with the ghost and her quarry added far from everything.
    void LoadWithGhost(const std::string& scene) {
        LoadShipped(scene, nlohmann::json::array(
                               {{{"name", "Door check quarry"}, {"position", {0, -50, 0}}},
                                {{"prefab", "ghost_chase"},
                                 {"name", "Door check ghost"},
                                 {"position", {0, -50, 0}},
                                 {"set", {{".", {{"ScrimAI", {{"player", kQuarry}}}}}}}}}));
    }

    std::vector<Doorway> Doorways() {
        std::vector<Doorway> found;
        auto flat = [](glm::vec3 v) { return glm::normalize(glm::vec3(v.x, 0.0f, v.z)); };
        for (Doors* d : world().FindAll<Doors>())
            found.push_back({d->gameObject().Path(), d->transform().position(),
                             flat(d->transform().forward())});
        for (FenceDoorOpen* g : world().FindAll<FenceDoorOpen>())
            found.push_back({g->gameObject().Path(), g->transform().position(),
                             flat(g->transform().forward())});
        // The pantry door's root is its hinge, the middle of its leaf half a metre to its right.
        for (Door02* d : world().FindAll<Door02>()) {
            const engine::Transform& t = d->transform();
            found.push_back(
                {d->gameObject().Path(), t.position() + t.right() * 0.5f, flat(t.forward()), true});
        }
        return found;
    }

    // A point of the mesh `distance` beyond the doorway on one side, or none.
    std::optional<glm::vec3> Side(const Doorway& door, float sign) {
        const auto& nav = *world().GetSystem<engine::NavigationSystem>();
        for (float distance : {1.6f, 1.2f, 2.2f}) {
            const glm::vec3 want = door.centre + door.through * (sign * distance);
            if (auto p = nav.NearestPoint(want + glm::vec3(0, 0.2f, 0));
                p && glm::length(glm::vec2(p->x - want.x, p->z - want.z)) < 0.3f)
                return p;
        }
        return std::nullopt;
    }

    void OpenForTheWalk(const std::string& path) {
        engine::GameObject& player = Object("/Player");
        if (auto* d = Object(path).GetComponent<Doors>()) {
            d->locked = false;
            if (!d->open) d->Interact(player);
        }
        if (auto* g = Object(path).GetComponent<FenceDoorOpen>()) {
            if (!g->open) g->Interact(player);
        }
        Seconds(2.5);
    }

    // Walks her from one side to the other; a failure when she stalls or never arrives.
    void Walk(const Doorway& door, glm::vec3 from, glm::vec3 to) {
        Object(kQuarry).transform().SetPosition(to);
        ASSERT_TRUE(Object(kGhost).GetComponent<engine::NavMeshAgent>()->Warp(from));
        auto across = [&](glm::vec3 p) { return glm::dot(p - door.centre, door.through); };
        const float startSide = across(from);
        glm::vec3 last = Object(kGhost).transform().position();
        double still = 0;
        bool crossed = false;
        for (int i = 0; i < 30 * 60; ++i) {
            Frames(1);
            const glm::vec3 now = Object(kGhost).transform().position();
            still = glm::distance(now, last) < 1e-3f ? still + kFrame : 0;
            last = now;
            ASSERT_LT(still, 2.0) << "she stood still for 2 s at " << now.x << ", " << now.y << ", "
                                  << now.z;
            crossed = crossed || across(now) * startSide < 0;
            if (glm::length(glm::vec2(now.x - to.x, now.z - to.z)) < 0.4f) break;
        }
        EXPECT_TRUE(crossed) << "she never got through";
        const glm::vec3 end = Object(kGhost).transform().position();
        EXPECT_LT(glm::length(glm::vec2(end.x - to.x, end.z - to.z)), 0.4f) << "she never arrived";
    }
};

TEST_F(DoorCheck, TheChasingGhostGetsThroughEveryDoorFromBothSides) {
    for (const char* scene : {"Episode_1", "Episode_2"}) {
        SCOPED_TRACE(scene);
        LoadWithGhost(scene);
        const std::vector<Doorway> doors = Doorways();
        if (std::string(scene) == "Episode_1") {
            ASSERT_EQ(doors.size(), 9u) << "the house's seven doors and the bathhouse's two";
        } else {
            // The house's five doors, the gate, the crypt's and the outbuilding's two; the last
            // room's door shows only once she is gone, and the pantry's opens only for the end.
            ASSERT_EQ(doors.size(), 9u) << testing::PrintToString([&] {
                std::vector<std::string> paths;
                for (const Doorway& d : doors) paths.push_back(d.path);
                return paths;
            }());
        }
        for (const Doorway& door : doors) {
            SCOPED_TRACE(door.path);
            const auto a = Side(door, 1.0f), b = Side(door, -1.0f);
            ASSERT_TRUE(a && b) << "no floor to stand on either side";
            OpenForTheWalk(door.path);
            Walk(door, *a, *b);
            if (HasFatalFailure()) return;
            if (!door.pushed) {
                Walk(door, *b, *a);
                if (HasFatalFailure()) return;
                continue;
            }
            EXPECT_TRUE(Object(door.path).GetComponent<Door02>()->Open) << "she pushed it open";
            // Shut as the scene has it again, for her to push open from the other side.
            LoadWithGhost(scene);
            ASSERT_FALSE(Object(door.path).GetComponent<Door02>()->Open);
            Walk(door, *b, *a);
            if (HasFatalFailure()) return;
            EXPECT_TRUE(Object(door.path).GetComponent<Door02>()->Open)
                << "and from the other side";
        }
    }
}

}  // namespace
}  // namespace game::test
