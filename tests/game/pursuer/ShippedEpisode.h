#pragma once
// A fixture that loads an episode as the game ships it, with every prefab of the game, and with
// a few root objects of the test's own added to it (the ghost on the chase, what she chases).

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameFixture.h"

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
};

}  // namespace game::test
