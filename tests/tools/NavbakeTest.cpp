// The build's bake of the scenes' navigation meshes (tools/navbake), run as the build runs it, and
// the game reading what it wrote: a scene as baked loads its mesh without baking, a scene
// changed since bakes it as before, and a scene that cannot be loaded fails the build.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/nav/NavigationSystem.h"

namespace {

namespace fs = std::filesystem;
using engine::nav::NavMeshCache;

constexpr double kFrame = 1.0 / 60;

// A floor with a wall across it at `wallX`.
std::string WalledScene(float wallX) {
    return R"({"objects": [
  {"name": "Floor", "position": [0, -0.1, 0],
   "components": [{"type": "BoxCollider", "size": [12, 0.2, 6]}]},
  {"name": "Wall", "position": [)" +
           std::to_string(wallX) + R"(, 1.5, 0],
   "components": [{"type": "BoxCollider", "size": [0.2, 3, 4]}]}]})";
}

class Navbake : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::path(VORGATHA_TEST_OUTPUT_DIR) / "navbake" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        // The game's settings and translations, with scenes of the test's own.
        const fs::path game = VORGATHA_CONTENT_DIR;
        fs::create_directories(content() / "scenes");
        fs::copy_file(game / "settings.json", content() / "settings.json");
        fs::copy(game / "translations", content() / "translations");
        fs::create_directories(sounds());
        fs::create_directories(meshes());
    }

    fs::path content() const { return folder_ / "content"; }
    fs::path sounds() const { return folder_ / "sounds"; }
    fs::path meshes() const { return folder_ / "navmesh"; }

    void WriteScene(const std::string& name, const std::string& json) const {
        std::ofstream(content() / "scenes" / (name + ".json")) << json;
    }

    // Runs the tool as the build does; its exit code, with its standard error in `err`.
    int Run(const std::string& args, std::string& err) const {
        const fs::path errFile = folder_ / "stderr.txt";
        const std::string command = std::string("\"") + NAVBAKE_EXECUTABLE + "\" " + args +
                                    " 2> \"" + errFile.string() + "\"";
        const int status = std::system(command.c_str());
        std::stringstream text;
        text << std::ifstream(errFile).rdbuf();
        err = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Bake(std::string& err) const {
        return Run("--content \"" + content().string() + "\" --sounds \"" + sounds().string() +
                       "\" --out \"" + meshes().string() + "\"",
                   err);
    }

    std::vector<std::string> Files(const fs::path& folder) const {
        std::vector<std::string> names;
        if (fs::is_directory(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Where the game's first frame in the scene took its mesh from, starting on a fresh data
    // folder with the baked meshes beside it.
    NavMeshCache::Source FirstStart(const std::string& scene, const fs::path& data) const {
        engine::QuietLog quiet;
        app::RuntimeConfig config;
        config.contentRoot = content();
        config.soundsDir = sounds();
        config.navmeshDir = meshes();
        config.dataDir = data;
        config.seed = 1;
        app::Runtime runtime(config);
        EXPECT_TRUE(runtime.scenes().LoadNow(scene));
        runtime.Frame(kFrame);
        const auto& navigation = *runtime.world().GetSystem<engine::NavigationSystem>();
        EXPECT_NE(navigation.mesh(), nullptr);
        return navigation.meshSource();
    }

    fs::path folder_;
};

TEST_F(Navbake, BakesEverySceneForTheGameAndClearsOutMeshesOfScenesThatAreGone) {
    WriteScene("walled", WalledScene(0));
    WriteScene("bare", R"({"objects": [{"name": "Nothing to walk on"}]})");
    std::ofstream(meshes() / "navmesh-00000000000000aa.bin") << "a scene removed since";
    std::ofstream(meshes() / "notes.txt") << "not the tool's";

    std::string err;
    ASSERT_EQ(Bake(err), 0) << err;
    EXPECT_EQ(err, "");
    const std::vector<std::string> files = Files(meshes());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].starts_with("navmesh-") && files[0].ends_with(".bin")) << files[0];
    EXPECT_NE(files[0], "navmesh-00000000000000aa.bin");
    EXPECT_EQ(files[1], "notes.txt");

    EXPECT_EQ(FirstStart("walled", folder_ / "data"), NavMeshCache::Source::Shipped);
    EXPECT_EQ(Files(folder_ / "data" / "navigation-cache"), std::vector<std::string>{});

    // Moved since the build: the game bakes the scene itself and keeps it in its own cache.
    WriteScene("walled", WalledScene(1));
    EXPECT_EQ(FirstStart("walled", folder_ / "data-changed"), NavMeshCache::Source::Baked);
    EXPECT_EQ(Files(folder_ / "data-changed" / "navigation-cache").size(), 1u);
    EXPECT_EQ(Files(meshes()), files);
}

TEST_F(Navbake, ASceneThatCannotBeLoadedFailsTheBakeTheOthersAreStillBakedAndNothingIsRemoved) {
    WriteScene("walled", WalledScene(0));
    WriteScene("broken",
               R"({"objects": [{"name": "Box", "components": [{"type": "Boxcollider"}]}]})");
    std::ofstream(meshes() / "navmesh-00000000000000aa.bin") << "kept";

    std::string err;
    EXPECT_EQ(Bake(err), 1);
    EXPECT_NE(err.find("navbake: the scene broken cannot be loaded"), std::string::npos) << err;
    EXPECT_NE(err.find("Boxcollider"), std::string::npos) << err;
    const std::vector<std::string> files = Files(meshes());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], "navmesh-00000000000000aa.bin");
    EXPECT_EQ(FirstStart("walled", folder_ / "data"), NavMeshCache::Source::Shipped);
}

TEST_F(Navbake, WrongArgumentsAreRefusedWithTheUsage) {
    struct Case {
        const char* what;
        std::string args;
        const char* message;
    };
    const std::string out =
        " --sounds \"" + sounds().string() + "\" --out \"" + meshes().string() + "\"";
    const Case cases[] = {
        {"nothing", "", "--content, --sounds and --out are all needed"},
        {"no output", "--content \"" + content().string() + "\"",
         "--content, --sounds and --out are all needed"},
        {"a folder without scenes", "--content \"" + sounds().string() + "\"" + out,
         "is not a content folder (it has no scenes/ folder)"},
        {"an unknown option", "--scenes x" + out, "unexpected argument --scenes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        EXPECT_EQ(Run(c.args, err), 2);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

}  // namespace
