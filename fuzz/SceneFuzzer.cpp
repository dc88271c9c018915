// The scene and prefab loader on a scene file as a person may have edited or damaged it, with the
// game's own prefabs and every component type beside it. Whatever the file holds, loading ends in
// a scene or in a list of problems. The shared assets are left out: reading them again for every
// input took a third of the time and taught the fuzzer nothing.
//
// An input is a scene; when it holds a NUL byte, what follows the first one is the prefab "p",
// which the scene may use, and which is also checked alone.

#include <algorithm>

#include "FuzzSupport.h"
#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/scene/ContentUses.h"
#include "engine/scene/SceneDescription.h"

namespace {

namespace fs = std::filesystem;

struct Loader {
    fs::path root = fuzz::ScratchFolder("scene");
    std::unique_ptr<app::Runtime> runtime;

    Loader() {
        const fs::path content = VORGATHA_CONTENT_DIR;
        fs::create_directories(root / "scenes/scenes");
        fs::copy(content / "prefabs", root / "scenes/prefabs", fs::copy_options::recursive);
        app::RuntimeConfig config;
        config.contentRoot = content;
        config.sceneRoot = root / "scenes";
        config.dataDir = root / "data";
        fs::create_directories(config.dataDir);
        config.seed = 1;
        runtime = std::make_unique<app::Runtime>(config);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Logger::Get().SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Loader loader;
    const std::uint8_t* end = data + size;
    const std::uint8_t* split = std::find(data, end, std::uint8_t{0});
    fuzz::WriteInput(loader.root / "scenes/scenes/fuzz.json", data,
                     static_cast<std::size_t>(split - data));
    const fs::path prefab = loader.root / "scenes/prefabs/p.json";
    if (split == end) {
        std::error_code ignored;
        fs::remove(prefab, ignored);
    } else {
        fuzz::WriteInput(prefab, split + 1, static_cast<std::size_t>(end - split - 1));
    }

    // As the content checker reads them: the scene with what it asks of the rest, then the prefab
    // alone.
    engine::SceneManager& scenes = loader.runtime->scenes();
    const auto scene =
        std::make_shared<const engine::SceneDesc>(engine::ReadScene(scenes.contentRoot(), "fuzz"));
    scenes.Check(scene);
    engine::CheckTagSearches(*scene);
    engine::TermsUsedBy(*scene);
    if (split != end)
        scenes.Check(std::make_shared<const engine::SceneDesc>(
            engine::ReadPrefabAlone(scenes.contentRoot(), "p")));
    return 0;
}
