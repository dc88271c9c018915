#include "engine/nav/backend/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/nav/backend/NavMeshCache.h"
#include "tests/engine/nav/TwoRoomsNav.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include <filesystem>
#include <fstream>
#include <vector>

namespace engine::nav {
namespace {

using test::TwoRoomsLevel;
using test::TwoRoomsNavMesh;

constexpr float kRadius = BakeSettings{}.agentRadius;

float PathLength(const std::vector<glm::vec3>& corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

// ---------------------------------------------------------------------------------------------
// Baking and queries

TEST(NavMesh, ConnectsBothRoomsThroughTheCorridor) {
    const NavMesh& mesh = TwoRoomsNavMesh();
    const glm::vec3 a{-8, 0, -2};
    const glm::vec3 b{6, 0, 2};
    std::vector<glm::vec3> corners;
    ASSERT_EQ(mesh.FindPath(a, b, corners), PathStatus::Complete);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(glm::distance(corners.front(), a), 0.05f);
    EXPECT_LT(glm::distance(corners.back(), b), 0.05f);
    // Through the corridor, kept an agent radius off its walls.
    for (const glm::vec3& c : corners)
        if (c.x > -3.8f && c.x < 3.8f) {
            EXPECT_LE(std::abs(c.z), 1.0f - kRadius + 0.05f);
        }
    EXPECT_LT(PathLength(corners), 1.1f * glm::distance(a, b));
    EXPECT_TRUE(mesh.IsReachable(a, b));
}

TEST(NavMesh, ClimbsTheStepButCannotReachThePlatformTop) {
    const NavMesh& mesh = TwoRoomsNavMesh();
    const glm::vec3 start = TwoRoomsLevel::RoomACentre();
    std::vector<glm::vec3> corners;

    const glm::vec3 onStep{8.5f, 0.25f, -2};
    ASSERT_EQ(mesh.FindPath(start, onStep, corners), PathStatus::Complete);
    EXPECT_NEAR(corners.back().y, 0.25f, 0.1f);
    EXPECT_TRUE(mesh.IsReachable(start, onStep));

    const glm::vec3 onPlatform{8.5f, 1.0f, 2};
    ASSERT_TRUE(mesh.NearestPoint(onPlatform));
    EXPECT_NEAR(mesh.NearestPoint(onPlatform)->y, 1.0f, 0.1f);
    ASSERT_EQ(mesh.FindPath(start, onPlatform, corners), PathStatus::Partial);
    // The path ends on the floor at the platform's foot.
    EXPECT_NEAR(corners.back().y, 0.0f, 0.1f);
    EXPECT_LT(glm::distance(glm::vec2(corners.back().x, corners.back().z), glm::vec2(8.5f, 2)),
              1.6f);
    EXPECT_FALSE(mesh.IsReachable(start, onPlatform));
}

TEST(NavMesh, NearestPointAndReachabilityOfPointsOffTheMesh) {
    const NavMesh& mesh = TwoRoomsNavMesh();
    const auto floor = mesh.NearestPoint({-7, 0.8f, 0});
    ASSERT_TRUE(floor);
    EXPECT_NEAR(floor->y, 0.0f, 0.1f);
    EXPECT_NEAR(floor->x, -7.0f, 1e-3f);
    EXPECT_FALSE(mesh.NearestPoint({40, 0, 40}));
    EXPECT_FALSE(mesh.IsReachable(TwoRoomsLevel::RoomACentre(), {40, 0, 40}));

    // Inside the wall between room A and the corridor: the mesh keeps 0.3 m off the wall's face.
    const glm::vec3 inWall{-3.9f, 0, 2};
    EXPECT_TRUE(mesh.IsReachable(TwoRoomsLevel::RoomACentre(), inWall));
    EXPECT_FALSE(mesh.IsReachable(TwoRoomsLevel::RoomACentre(), inWall, 0.2f));
}

TEST(NavMesh, RefusesGeometryAndSettingsItCannotBake) {
    QuietLog quiet;
    const NavGeometry level = test::TwoRoomsGeometry();
    struct Case {
        const char* what;
        NavGeometry geometry;
        BakeSettings settings;
    };
    const auto with = [](auto change) {
        BakeSettings s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"no triangles", {}, {}},
        {"partial triangle", {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}}, {}},
        {"index past the vertices", {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}}, {}},
        {"only a wall", {{{0, 0, 0}, {0, 3, 0}, {0, 3, 3}}, {0, 1, 2}}, {}},
        {"floor facing down", {{{0, 0, 0}, {5, 0, 0}, {0, 0, 5}}, {0, 1, 2}}, {}},
        {"no cells", level, with([](BakeSettings& s) { s.cellSize = 0; })},
        {"vertical slope", level, with([](BakeSettings& s) { s.maxSlopeDegrees = 90; })},
        {"no agent", level, with([](BakeSettings& s) { s.agentHeight = -1; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NavMesh::Bake(c.geometry, c.settings), nullptr);
    }
}

TEST(NavMesh, SerialisedBytesRebuildTheSameMeshAndOthersAreRefused) {
    QuietLog quiet;
    const std::vector<std::uint8_t> bytes = TwoRoomsNavMesh().Serialize();
    const auto copy = NavMesh::Deserialize(bytes);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Serialize(), bytes);
    std::vector<glm::vec3> original;
    std::vector<glm::vec3> rebuilt;
    TwoRoomsNavMesh().FindPath({-8, 0, -2}, {8, 0, 2}, original);
    copy->FindPath({-8, 0, -2}, {8, 0, 2}, rebuilt);
    EXPECT_EQ(original, rebuilt);

    EXPECT_EQ(NavMesh::Deserialize(std::span(bytes).first(bytes.size() - 4)), nullptr);
    EXPECT_EQ(NavMesh::Deserialize(std::span(bytes).first(10)), nullptr);
    std::vector<std::uint8_t> wrongMagic = bytes;
    wrongMagic[0] ^= 0xff;
    EXPECT_EQ(NavMesh::Deserialize(wrongMagic), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Cache

class NavMeshCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        directory = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "nav-cache" /
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(directory);
    }

    std::filesystem::path directory;
    NavGeometry geometry = test::TwoRoomsGeometry();
    BakeSettings settings;
};

TEST_F(NavMeshCacheTest, BakesOnceThenLoadsTheSameMesh) {
    const NavMeshCache cache(directory);
    const auto first = cache.LoadOrBake(geometry, settings);
    ASSERT_NE(first.mesh, nullptr);
    EXPECT_FALSE(first.fromCache);
    EXPECT_TRUE(std::filesystem::exists(cache.FileFor(geometry, settings)));

    const auto second = cache.LoadOrBake(geometry, settings);
    ASSERT_NE(second.mesh, nullptr);
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.mesh->Serialize(), first.mesh->Serialize());
}

TEST_F(NavMeshCacheTest, OtherGeometryOrSettingsBakeAnew) {
    const NavMeshCache cache(directory);
    cache.LoadOrBake(geometry, settings);

    BakeSettings wider = settings;
    wider.agentRadius = 0.4f;
    EXPECT_NE(cache.FileFor(geometry, wider), cache.FileFor(geometry, settings));
    EXPECT_FALSE(cache.LoadOrBake(geometry, wider).fromCache);

    NavGeometry moved = geometry;
    moved.vertices[0].x += 0.01f;
    EXPECT_NE(cache.FileFor(moved, settings), cache.FileFor(geometry, settings));
    EXPECT_FALSE(cache.LoadOrBake(moved, settings).fromCache);
    EXPECT_TRUE(cache.LoadOrBake(geometry, settings).fromCache);
}

TEST_F(NavMeshCacheTest, DamagedFilesAreBakedAgainAndReplaced) {
    QuietLog quiet;
    const NavMeshCache cache(directory);
    const auto reference = cache.LoadOrBake(geometry, settings).mesh->Serialize();
    const std::filesystem::path file = cache.FileFor(geometry, settings);
    const auto size = std::filesystem::file_size(file);

    struct Damage {
        const char* what;
        std::uintmax_t keep;  // Bytes kept from the start.
        std::uintmax_t flip;  // Byte inverted, counted from the end.
    };
    const Damage cases[] = {
        {"cut short", size / 2, 0},
        {"header only", 12, 0},
        {"empty", 0, 0},
        {"one byte changed", size, 100},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        std::filesystem::resize_file(file, d.keep);
        if (d.flip) {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekg(static_cast<std::streamoff>(size - d.flip));
            const char byte = static_cast<char>(~f.get());
            f.seekp(static_cast<std::streamoff>(size - d.flip));
            f.put(byte);
        }
        const auto again = cache.LoadOrBake(geometry, settings);
        ASSERT_NE(again.mesh, nullptr);
        EXPECT_FALSE(again.fromCache);
        EXPECT_EQ(again.mesh->Serialize(), reference);
        EXPECT_TRUE(cache.LoadOrBake(geometry, settings).fromCache);
    }
}

TEST_F(NavMeshCacheTest, StillBakesWhenTheCacheCannotBeWritten) {
    QuietLog quiet;
    std::filesystem::create_directories(directory);
    std::ofstream(directory / "blocker") << "a file where the cache folder should be";
    const NavMeshCache cache(directory / "blocker" / "nav");
    const auto result = cache.LoadOrBake(geometry, settings);
    EXPECT_NE(result.mesh, nullptr);
    EXPECT_FALSE(result.fromCache);
    EXPECT_FALSE(cache.LoadOrBake(geometry, settings).fromCache);
}

// A folder where the cache file should be once ended the game with an uncaught stream error.
TEST_F(NavMeshCacheTest, AFolderAtTheFilesNameIsReportedAndBakedOver) {
    const NavMeshCache cache(directory);
    std::filesystem::create_directories(cache.FileFor(geometry, settings) / "inside");
    std::vector<std::string> warnings;
    QuietLog quiet;
    const auto sink = Logger::Get().AddSink([&](const LogLine& line) {
        if (line.level == LogLevel::Warning) warnings.emplace_back(line.text);
    });
    const auto result = cache.LoadOrBake(geometry, settings);
    Logger::Get().RemoveSink(sink);
    EXPECT_NE(result.mesh, nullptr);
    EXPECT_FALSE(result.fromCache);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings[0], "nav: ignoring cached navigation mesh " +
                               cache.FileFor(geometry, settings).string() +
                               ": it is a folder, not a file");
}

}  // namespace
}  // namespace engine::nav
