#include "app/ContentCheck.h"

#include <algorithm>
#include <filesystem>

#include "engine/services/ServiceSettings.h"
#include "engine/services/TranslationCheck.h"

namespace app {

namespace {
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
    for (const char* required : {"menu", "Episode_1", "Episode_2"})
        if (!std::filesystem::exists(root / "scenes" / (std::string(required) + ".json")))
            problems.push_back((root / "scenes").string() + ": the scene " + required +
                               " is missing");
    for (const std::string& scene : Names(root / "scenes"))
        for (const auto& e : runtime.scenes().Check(scene)) problems.push_back(e.ToString());
    for (const std::string& prefab : Names(root / "prefabs"))
        for (const auto& e : runtime.scenes().CheckPrefab(prefab)) problems.push_back(e.ToString());
    for (std::string& p : engine::services::CheckTranslations(root / "translations"))
        problems.push_back(std::move(p));
    try {
        engine::services::LoadServiceSettings(root / "settings.json");
    } catch (const engine::services::SettingsError& e) {
        for (const std::string& p : e.Problems()) problems.push_back(p);
    }
    return problems;
}

}  // namespace app
