#pragma once
// What the sound tests share: the recipes in content/sounds, inline fixture recipes, and the
// folder tests write their renders and spectrograms to.

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/soundgen/Audio.h"
#include "tools/soundgen/Recipe.h"
#include "tools/soundgen/RecipeReader.h"
#include "tools/soundgen/Renderer.h"

namespace tools::soundgen::fixtures {

inline std::filesystem::path RecipeFolder() {
    return std::filesystem::path(VORGATHA_CONTENT_DIR) / "sounds";
}

inline std::filesystem::path OutputFolder() {
    const auto folder = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "sounds";
    std::filesystem::create_directories(folder);
    return folder;
}

// The sound names (file stems) of every recipe, sorted.
inline std::vector<std::string> RecipeNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(RecipeFolder())) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline Recipe ReadRecipe(const std::string& name) {
    return ReadRecipeFile(RecipeFolder() / (name + ".json"));
}

// Finds a rendered sound by the name the game loads it by (variants included).
inline Audio RenderSound(const std::string& soundName) {
    for (const std::string& name : RecipeNames()) {
        if (soundName.rfind(name, 0) != 0) continue;
        const Recipe recipe = ReadRecipe(name);
        for (int v = 1; v <= recipe.variants; ++v) {
            if (VariantName(recipe, v) == soundName) return RenderVariant(recipe, v);
        }
    }
    throw std::runtime_error("no recipe renders a sound named " + soundName);
}

inline Recipe Fixture(const std::string& json) {
    return ParseRecipe(json, "fixture.json", "fixture");
}

inline Audio RenderFixture(const std::string& json) {
    return RenderVariant(Fixture(json), 1);
}

}  // namespace tools::soundgen::fixtures
