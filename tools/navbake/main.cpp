// navbake: bakes the navigation mesh of every scene in a content folder into the folder of meshes
// the game reads first (navmesh/ beside the binary), so that a scene as shipped never bakes at
// run time.
//
//   navbake --content DIR --sounds DIR --out DIR
//
// Each scene is loaded by the game's own runtime, its component types and prefabs included, and
// its level is gathered by the navigation system exactly as the game does at the scene's first
// frame, so the file's name (a hash of the level and the bake settings) is the one the game asks
// for. A scene loads only with its sounds there, hence --sounds. Files in the output folder of
// meshes no scene has any more are removed. A scene that cannot be loaded or baked fails the run
// with the reason and a non-zero exit code; the other scenes are still baked, so one run reports
// every broken scene, and nothing is removed.

#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/nav/backend/NavMesh.h"
#include "engine/nav/backend/NavMeshCache.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "usage: navbake --content DIR --sounds DIR --out DIR\n"
    "Bakes the navigation mesh of every scene in DIR/scenes into the output folder.\n";

// The runtime keeps its saves and logs in a data folder; the bake has no use for them.
class ScratchFolder {
  public:
    ScratchFolder()
        : path_(fs::temp_directory_path() /
                fmt::format("navbake-{}", static_cast<long>(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

std::vector<std::string> SceneNames(const fs::path& content) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(content / "scenes"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The engine's errors while it lives, for the tool to report as its own; the game's log lines
// (warnings about sounds and the like) belong to the game's runs, not to the build's.
class EngineErrors {
  public:
    EngineErrors() {
        engine::Logger::Get().SetStderrEnabled(false);
        sink_ = engine::Logger::Get().AddSink([this](const engine::LogLine& line) {
            if (line.level == engine::LogLevel::Error) lines.emplace_back(line.text);
        });
    }
    ~EngineErrors() { engine::Logger::Get().RemoveSink(sink_); }
    EngineErrors(const EngineErrors&) = delete;
    EngineErrors& operator=(const EngineErrors&) = delete;

    std::vector<std::string> lines;

  private:
    engine::Logger::SinkId sink_;
};

// Bakes one scene into `out`; false with the reason on standard error. A scene with nothing to
// walk on has no mesh and writes nothing.
bool BakeScene(app::Runtime& runtime, const std::string& scene,
               const engine::nav::NavMeshCache& out, EngineErrors& log,
               std::set<std::string>& written) {
    std::vector<engine::ContentError> errors;
    if (!runtime.scenes().LoadNow(scene, &errors)) {
        fmt::print(stderr, "navbake: the scene {} cannot be loaded:\n", scene);
        for (const engine::ContentError& e : errors) fmt::print(stderr, "  {}\n", e.ToString());
        return false;
    }
    const auto& navigation = *runtime.world().GetSystem<engine::NavigationSystem>();
    const engine::nav::NavGeometry geometry = navigation.Geometry();
    if (geometry.indices.empty()) return true;
    log.lines.clear();
    const auto mesh = engine::nav::NavMesh::Bake(geometry, navigation.settings());
    if (!mesh) {
        fmt::print(stderr, "navbake: the navigation mesh of the scene {} cannot be baked:\n",
                   scene);
        for (const std::string& line : log.lines) fmt::print(stderr, "  {}\n", line);
        return false;
    }
    std::string problem;
    if (!out.Store(geometry, navigation.settings(), *mesh, problem)) {
        fmt::print(stderr, "navbake: cannot write {}: {}\n",
                   out.FileFor(geometry, navigation.settings()).string(), problem);
        return false;
    }
    written.insert(out.FileFor(geometry, navigation.settings()).filename().string());
    return true;
}

void RemoveStale(const fs::path& out, const std::set<std::string>& written) {
    using engine::nav::NavMeshCache;
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(NavMeshCache::kFilePrefix) &&
            name.ends_with(NavMeshCache::kFileExtension) && !written.contains(name))
            fs::remove(entry.path());
    }
}

}  // namespace

int main(int argc, char** argv) {
    fs::path content;
    fs::path sounds;
    fs::path out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            fmt::print("{}", kUsage);
            return 0;
        }
        if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (arg == "--sounds" && i + 1 < argc) {
            sounds = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            fmt::print(stderr, "navbake: unexpected argument {}\n{}", arg, kUsage);
            return 2;
        }
    }
    if (content.empty() || sounds.empty() || out.empty()) {
        fmt::print(stderr, "navbake: --content, --sounds and --out are all needed\n{}", kUsage);
        return 2;
    }
    if (!fs::is_directory(content / "scenes")) {
        fmt::print(stderr, "navbake: {} is not a content folder (it has no scenes/ folder)\n",
                   content.string());
        return 2;
    }
    EngineErrors log;
    try {
        const ScratchFolder scratch;
        app::RuntimeConfig config;
        config.contentRoot = content;
        config.soundsDir = sounds;
        config.dataDir = scratch.path();
        config.seed = 1;
        app::Runtime runtime(config);
        const engine::nav::NavMeshCache meshes(out);
        std::set<std::string> written;
        int failures = 0;
        for (const std::string& scene : SceneNames(content))
            if (!BakeScene(runtime, scene, meshes, log, written)) ++failures;
        if (failures > 0) return 1;
        fs::create_directories(out);
        RemoveStale(out, written);
    } catch (const std::exception& e) {
        fmt::print(stderr, "navbake: {}\n", e.what());
        return 1;
    }
    return 0;
}
