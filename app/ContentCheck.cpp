/*
 * Gathers the problems of scenes, prefabs, translations and settings into one list, so that one
 * bad file entry doesn't hide the next. Scenes and prefabs go first because they also yield the
 * translation terms in use, and the translation check needs that whole set.
 */
#include "app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/scene/ContentUses.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/TranslationCheck.h"

namespace app {

namespace {
// Returns the sorted base names of the .json files directly in a folder: "menu.json" gives "menu".
// Directory order is unspecified, so sorting keeps the report the same from run to run. A folder
// that doesn't exist gives an empty list.
std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(dir)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

std::vector<std::string> CheckContent(Runtime& runtime) {
    std::vector<std::string> problems;
    const std::filesystem::path& root = runtime.config().contentRoot;
    // Names lists only files that exist, so a missing scene has to be looked for by name.
    for (const char* required : {"menu", "Episode_1", "Episode_2"})
        if (!std::filesystem::exists(root / "scenes" / (std::string(required) + ".json")))
            problems.push_back((root / "scenes").string() + ": the scene " + required +
                               " is missing");
    engine::services::TermUses used;
    // Files the place of each use under its term, so a term used in several places has one entry.
    auto note = [&](const std::vector<engine::TermUse>& uses) {
        for (const engine::TermUse& use : uses) used[use.term].insert(use.where);
    };
    note(engine::TermsUsedByCode());
    engine::SceneManager& scenes = runtime.scenes();
    for (const std::string& scene : Names(root / "scenes")) {
        auto desc = std::make_shared<const engine::SceneDesc>(
            engine::ReadScene(scenes.contentRoot(), scene));
        for (const auto& e : scenes.Check(desc)) problems.push_back(e.ToString());
        for (const auto& e : engine::CheckTagSearches(*desc)) problems.push_back(e.ToString());
        note(engine::TermsUsedBy(*desc));
    }
    // A prefab on its own holds no scene's objects, so only its terms are asked after.
    for (const std::string& prefab : Names(root / "prefabs")) {
        auto desc = std::make_shared<const engine::SceneDesc>(
            engine::ReadPrefabAlone(scenes.contentRoot(), prefab));
        for (const auto& e : scenes.Check(desc)) problems.push_back(e.ToString());
        note(engine::TermsUsedBy(*desc));
    }
    for (std::string& p : engine::services::CheckTranslations(root / "translations", used))
        problems.push_back(std::move(p));
    // Only the exception matters here, as the loaded settings are dropped. Other exception types
    // pass on to the caller.
    try {
        engine::services::LoadServiceSettings(root / "settings.json");
    } catch (const engine::services::SettingsError& e) {
        for (const std::string& p : e.Problems()) problems.push_back(p);
    }
    return problems;
}

}  // namespace app
