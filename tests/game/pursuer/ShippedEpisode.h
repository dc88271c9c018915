#pragma once
// A fixture that loads an episode as the game ships it, with every prefab of the game, and with
// a few root objects of the test's own added to it (the ghost on the chase, what she chases).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace game::test {

class ShippedEpisode : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        const auto prefabs = std::filesystem::path(VORGATHA_CONTENT_DIR) / "prefabs";
        for (const auto& entry : std::filesystem::directory_iterator(prefabs))
            std::filesystem::copy_file(entry.path(),
                                       root_ / "scenes/prefabs" / entry.path().filename());
        UseContentPrefabs({});
    }

    void LoadShipped(const std::string& scene,
                     const nlohmann::json& extra = nlohmann::json::array()) {
        std::ifstream in(std::filesystem::path(VORGATHA_CONTENT_DIR) / "scenes" /
                         (scene + ".json"));
        nlohmann::json j = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
        for (const auto& object : extra) j["objects"].push_back(object);
        WriteScene(scene, j.dump(1));
        Load(scene);
        Frames(2);
    }

    // How far south the rain that the house's rooms move about (`rainAIGO`) falls: the kitchen's
    // lies along its north wall, turned by the kitchen's room volume.
    float SouthmostIndoorRain(const std::string& path) {
        engine::GameObject& strip = Object(path);
        EXPECT_TRUE(strip.activeInHierarchy()) << "the indoor rain is on while the player is in";
        const auto* rain = strip.GetComponent<engine::ParticleSystem>();
        if (!rain) return -1e9f;
        const glm::mat4 world = strip.transform().localToWorld();
        float southmost = 1e9f;
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                const glm::vec4 corner =
                    world * glm::vec4(x * rain->shapeSize.x, 0.0f, z * rain->shapeSize.z, 1.0f);
                southmost = std::min(southmost, corner.z);
            }
        return southmost;
    }
};

// The kitchen's side of its north wall, in both nights' house.
inline constexpr float kKitchenNorthWallInside = -146.3f;

}  // namespace game::test
