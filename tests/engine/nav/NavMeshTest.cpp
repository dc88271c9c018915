/*
 * Checks that baking gives a mesh with the right paths and reach, that its bytes rebuild the same
 * mesh, and that the cache reads a stored mesh or bakes anew when it cannot. The query tests run
 * on each bake of the two-room level, while the others choose or bake their own. Serialised bytes
 * serve as the measure of equality between meshes, so the cache tests lean on the round trip
 * tested before them. Refusals are recognised by the text they log, which makes the wording of
 * those messages part of what is checked here.
 */
#include "engine/nav/backend/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/nav/backend/NavMeshCache.h"
#include "tests/engine/nav/TwoRoomsNav.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace engine::nav {
namespace {

using test::TwoRoomsLevel;
using test::TwoRoomsNavMesh;
using test::TwoRoomsTiledNavMesh;

// Read from default settings, so that the clearance checked below follows the default agent radius
// if it changes.
constexpr float kRadius = BakeSettings{}.agentRadius;

// The debug log's warnings and errors while it lives, kept off standard error.
class LoggedProblems {
  public:
    LoggedProblems() {
        sink_ = Logger::Get().AddSink([this](const LogLine& line) {
            // The text is copied into a string of its own, so it can be read after the log call
            // has returned.
            if (line.level >= LogLevel::Warning) lines.emplace_back(line.text);
        });
    }
    // The sink holds this object's address, so it has to be removed before the members go. That is
    // also why copying is deleted: a copy would remove the same sink a second time, while new
    // lines still went to the first object.
    ~LoggedProblems() { Logger::Get().RemoveSink(sink_); }
    LoggedProblems(const LoggedProblems&) = delete;
    LoggedProblems& operator=(const LoggedProblems&) = delete;

    std::vector<std::string> lines;

  private:
    // Built before the constructor's body adds the sink and destroyed after the destructor's body
    // has removed it, so it covers the whole time of collecting.
    QuietLog quiet_;
    Logger::SinkId sink_;
};

// Adds up the legs between neighbouring corners; a list with no corner or just one gives 0.
float PathLength(const std::vector<glm::vec3>& corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

// ---------------------------------------------------------------------------------------------
// Baking and queries, over one tile and over tiles

class NavMeshQueries : public ::testing::TestWithParam<test::TwoRoomsBake> {
  protected:
    const NavMesh& Mesh() const { return GetParam().mesh(); }
};
INSTANTIATE_TEST_SUITE_P(TwoRooms, NavMeshQueries, ::testing::ValuesIn(test::TwoRoomsBakes()),
                         test::BakeName);

TEST_P(NavMeshQueries, ConnectsBothRoomsThroughTheCorridor) {
    const NavMesh& mesh = Mesh();
    const glm::vec3 a{-8, 0, -2};
    const glm::vec3 b{6, 0, 2};
    std::vector<glm::vec3> corners;
    ASSERT_EQ(mesh.FindPath(a, b, corners), PathStatus::Complete);
    // The straight line from a to b would be at z = 1.37 where x = 3.8, outside the corridor's
    // half width of 1 m, so the path needs at least one bend between its ends.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(glm::distance(corners.front(), a), 0.05f);
    EXPECT_LT(glm::distance(corners.back(), b), 0.05f);
    // Through the corridor, kept an agent radius off its walls.
    for (const glm::vec3& c : corners)
        if (c.x > -3.8f && c.x < 3.8f) {
            // The corridor's half width less the agent's radius, with 5 cm of slack. Corners at or
            // beyond the corridor's mouths are passed over, as the rooms are wider.
            EXPECT_LE(std::abs(c.z), 1.0f - kRadius + 0.05f);
        }
    // The straight distance is about 14.6 m, so the path may be at most about 16 m: enough for the
    // bends, too little for a real detour.
    EXPECT_LT(PathLength(corners), 1.1f * glm::distance(a, b));
    EXPECT_TRUE(mesh.IsReachable(a, b));
}

TEST_P(NavMeshQueries, ClimbsTheStepButCannotReachThePlatformTop) {
    const NavMesh& mesh = Mesh();
    const glm::vec3 start = TwoRoomsLevel::RoomACentre();
    std::vector<glm::vec3> corners;

    const glm::vec3 onStep{8.5f, 0.25f, -2};
    ASSERT_EQ(mesh.FindPath(start, onStep, corners), PathStatus::Complete);
    // The end must lie at the step's height; a path that stopped on the floor beside it would end
    // near 0.
    EXPECT_NEAR(corners.back().y, 0.25f, 0.1f);
    EXPECT_TRUE(mesh.IsReachable(start, onStep));

    const glm::vec3 onPlatform{8.5f, 1.0f, 2};
    // The platform's top has mesh of its own, so the partial path below comes from a missing
    // connection and not from a missing surface.
    ASSERT_TRUE(mesh.NearestPoint(onPlatform));
    EXPECT_NEAR(mesh.NearestPoint(onPlatform)->y, 1.0f, 0.1f);
    ASSERT_EQ(mesh.FindPath(start, onPlatform, corners), PathStatus::Partial);
    // The path ends on the floor at the platform's foot.
    EXPECT_NEAR(corners.back().y, 0.0f, 0.1f);
    // Compared on the floor plane, since the path ends a metre below the point asked for.
    EXPECT_LT(glm::distance(glm::vec2(corners.back().x, corners.back().z), glm::vec2(8.5f, 2)),
              1.6f);
    EXPECT_FALSE(mesh.IsReachable(start, onPlatform));
}

TEST_P(NavMeshQueries, NearestPointAndReachabilityOfPointsOffTheMesh) {
    const NavMesh& mesh = Mesh();
    const auto floor = mesh.NearestPoint({-7, 0.8f, 0});
    ASSERT_TRUE(floor);
    EXPECT_NEAR(floor->y, 0.0f, 0.1f);
    // A point above the floor is brought straight down: its height changes and its x does not.
    EXPECT_NEAR(floor->x, -7.0f, 1e-3f);
    EXPECT_FALSE(mesh.NearestPoint({40, 0, 40}));
    // A goal with no mesh near it counts as unreachable; it is not an error.
    EXPECT_FALSE(mesh.IsReachable(TwoRoomsLevel::RoomACentre(), {40, 0, 40}));

    // Inside the wall between room A and the corridor: the mesh keeps 0.3 m off the wall's face.
    const glm::vec3 inWall{-3.9f, 0, 2};
    // The last argument limits how far the goal may lie from the mesh. The default spans the gap
    // from the wall's inside to room A's mesh, while 0.2 m falls short of it.
    EXPECT_TRUE(mesh.IsReachable(TwoRoomsLevel::RoomACentre(), inWall));
    EXPECT_FALSE(mesh.IsReachable(TwoRoomsLevel::RoomACentre(), inWall, 0.2f));
}

TEST(NavMesh, TilesMeetAtTheirSeamsAsIfTheMeshWereOnePiece) {
    const NavMesh& tiled = TwoRoomsTiledNavMesh();
    const NavMesh& whole = TwoRoomsNavMesh();
    EXPECT_EQ(whole.tileCount(), 1);
    // The counts make sure that the two meshes are really cut differently, or the comparison below
    // would be of like with like.
    EXPECT_EQ(tiled.tileCount(), 12);

    // Paths across seams and along the one down the corridor are no longer than over one tile
    // (a search over the one tile's larger polygons can even choose a longer way).
    const std::pair<glm::vec3, glm::vec3> trips[] = {
        {{-8, 0, -2}, {6, 0, 2}},        {{-9, 0, -0.3f}, {9, 0, -0.3f}},
        {{-9, 0, 2.5f}, {9, 0, -2.5f}},  {{-6, 0, -2.8f}, {-6, 0, 2.8f}},
        {{8.5f, 0.25f, -2}, {-9, 0, 0}},
    };
    for (const auto& [from, to] : trips) {
        SCOPED_TRACE(testing::Message()
                     << "(" << from.x << ", " << from.z << ") to (" << to.x << ", " << to.z << ")");
        std::vector<glm::vec3> overTiles;
        std::vector<glm::vec3> overOne;
        ASSERT_EQ(tiled.FindPath(from, to, overTiles), PathStatus::Complete);
        ASSERT_EQ(whole.FindPath(from, to, overOne), PathStatus::Complete);
        // Bounded on one side only, with 2 percent to spare: a shorter path over tiles is welcome.
        EXPECT_LE(PathLength(overTiles), 1.02f * PathLength(overOne));
    }
}

TEST(NavMesh, TheAreaLimitsTheBakeToWhereTheMeshIsWanted) {
    NavGeometry roomA = test::TwoRoomsGeometry();
    // The values are the least x and z, then the greatest: x from -11 to -4 and z from -4 to 4,
    // which takes in room A and ends before the corridor.
    roomA.area = NavArea{-11, -4, -4, 4};
    const auto mesh = NavMesh::Bake(roomA, test::kSmallTiles);
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->NearestPoint(TwoRoomsLevel::RoomACentre()));
    EXPECT_FALSE(mesh->NearestPoint(TwoRoomsLevel::RoomBCentre()));
    EXPECT_FALSE(mesh->NearestPoint({0, 0, 0})) << "the corridor is outside the area";
    // No more tiles than the area needs: 2 x 2 over room A's 6.4 x 6.6 m.
    EXPECT_EQ(mesh->tileCount(), 4);
}

TEST(NavMesh, RefusesGeometryAndSettingsItCannotBakeAndSaysWhy) {
    const NavGeometry level = test::TwoRoomsGeometry();
    // A floor 200 m across, for tiles far too small for it.
    const NavGeometry field{{{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}}, {0, 2, 1}};
    // Each case pairs one input with a piece of the message it must log, so a refusal for the
    // wrong reason fails too.
    struct Case {
        const char* what;
        NavGeometry geometry;
        BakeSettings settings;
        const char* logged;
    };
    // Starts from the default settings and lets the case spoil a single field, so that nothing
    // else can be the cause of the refusal.
    const auto with = [](auto change) {
        BakeSettings s;
        change(s);
        return s;
    };
    // Winding decides what is floor. The corners (0,0,0), (5,0,0), (0,0,5) in the order 0, 1, 2
    // have a normal along -y and give nothing to walk on. The field's order 0, 2, 1 turns its
    // normal to +y, so it is refused only for its tiles: 200 m at 0.2 m makes 1000 a side, a
    // million in all.
    const Case cases[] = {
        {"no triangles", {}, {}, "indices must be whole triangles"},
        {"partial triangle", {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}}, {}, "whole triangles"},
        {"index past the vertices",
         {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}},
         {},
         "an index is past the last vertex"},
        {"a vertex at infinity",
         {{{0, 0, 0}, {INFINITY, 0, 0}, {0, 0, 1}}, {0, 1, 2}},
         {},
         "a vertex is not a finite number"},
        {"only a wall",
         {{{0, 0, 0}, {0, 3, 0}, {0, 3, 3}}, {0, 1, 2}},
         {},
         "nothing in the geometry"},
        {"floor facing down", {{{0, 0, 0}, {5, 0, 0}, {0, 0, 5}}, {0, 1, 2}}, {}, "nothing in the"},
        {"no cells", level, with([](BakeSettings& s) { s.cellSize = 0; }), "cell size and height"},
        {"vertical slope", level, with([](BakeSettings& s) { s.maxSlopeDegrees = 90; }),
         "max slope must lie between 0 and 90 degrees"},
        {"no agent", level, with([](BakeSettings& s) { s.agentHeight = -1; }),
         "agent size must be positive"},
        {"no tiles", level, with([](BakeSettings& s) { s.tileSize = 0; }),
         "tile size must be at least one cell"},
        {"tiles narrower than a cell", level, with([](BakeSettings& s) { s.tileSize = 0.05f; }),
         "tile size must be at least one cell"},
        {"tiles far too small for the level", field,
         with([](BakeSettings& s) { s.tileSize = 0.2f; }),
         "the level needs too many tiles; use larger tiles or cells"},
        {"an empty area",
         {level.vertices, level.indices, NavArea{1, 1, 1, 5}},
         {},
         "the area to bake is empty"},
        {"an area away from the level",
         {level.vertices, level.indices, NavArea{50, 50, 60, 60}},
         {},
         "the area to bake holds none of the geometry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoggedProblems log;
        EXPECT_EQ(NavMesh::Bake(c.geometry, c.settings), nullptr);
        // One refusal logs one line. This is an ASSERT because the next line reads the first
        // entry.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
    }
}

TEST_P(NavMeshQueries, SerialisedBytesRebuildTheSameMesh) {
    const std::vector<std::uint8_t> bytes = Mesh().Serialize();
    const auto copy = NavMesh::Deserialize(bytes);
    ASSERT_NE(copy, nullptr);
    // Writing the copy out again must give the very same bytes, which is what lets the cache tests
    // compare meshes by their bytes.
    EXPECT_EQ(copy->Serialize(), bytes);
    EXPECT_EQ(copy->tileCount(), Mesh().tileCount());
    std::vector<glm::vec3> original;
    std::vector<glm::vec3> rebuilt;
    Mesh().FindPath({-8, 0, -2}, {8, 0, 2}, original);
    copy->FindPath({-8, 0, -2}, {8, 0, 2}, rebuilt);
    // Exact equality is fair here: both searches run over the same data, so no rounding can
    // differ.
    EXPECT_EQ(original, rebuilt);
}

TEST(NavMesh, BytesThatAreNotASerialisedMeshAreRefusedWithTheReason) {
    const std::vector<std::uint8_t> bytes = TwoRoomsTiledNavMesh().Serialize();
    // The layout is 36 bytes; the first tile's byte count follows it, then its header.
    constexpr std::size_t kFirstTile = 36;
    // Overwrites four bytes and leaves the rest whole, so a single field is wrong in each case.
    // The copy goes through memcpy because the bytes have no int32 alignment to rely on.
    const auto changed = [&](std::size_t at, std::int32_t value) {
        std::vector<std::uint8_t> copy = bytes;
        std::memcpy(copy.data() + at, &value, sizeof(value));
        return copy;
    };
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* logged;
    };
    // Offsets 0 and 4 are the first two numbers of the layout. A count of 8 is less than a tile's
    // header needs. 36 + 4 + 4 = 44 skips the tile's count and the header's magic number and lands
    // on Detour's version. Cutting 4 bytes leaves the last tile shorter than its count says.
    const Case cases[] = {
        {"too short for the layout", {bytes.begin(), bytes.begin() + 10}, "too short"},
        {"another file", changed(0, 'X'), "not a mesh of this build"},
        {"no tiles", changed(4, 0), "a layout no mesh has"},
        {"cut in the last tile", {bytes.begin(), bytes.end() - 4}, "cut short"},
        {"a tile's count too small", changed(kFirstTile, 8), "a tile is too short"},
        {"a tile from another Detour", changed(kFirstTile + 4 + 4, 99), "not a tile of this build"},
        {"bytes past the last tile", longer, "past its last tile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoggedProblems log;
        EXPECT_EQ(NavMesh::Deserialize(c.bytes), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
    }
}

// ---------------------------------------------------------------------------------------------
// Cache

class NavMeshCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        directory = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "nav-cache" /
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Emptied before the test and not after, so its files stay until the next run. The folder
        // is not created again here: a test that plants something in it has to make it first, and
        // otherwise the cache does.
        std::filesystem::remove_all(directory);
    }

    std::filesystem::path directory;
    NavGeometry geometry = test::TwoRoomsGeometry();
    // In tiles, so that a file holds several and damage can fall inside any of them.
    BakeSettings settings = test::kSmallTiles;
};

TEST_F(NavMeshCacheTest, BakesOnceThenLoadsTheSameMesh) {
    const NavMeshCache cache(directory);
    const auto first = cache.LoadOrBake(geometry, settings);
    ASSERT_NE(first.mesh, nullptr);
    EXPECT_EQ(first.source, NavMeshCache::Source::Baked);
    // The file is looked up through the cache's own naming, so the test does not depend on how
    // names are formed.
    EXPECT_TRUE(std::filesystem::exists(cache.FileFor(geometry, settings)));
    // The build's meshes ship with the game: whoever plays it reads them.
    EXPECT_NE(std::filesystem::status(cache.FileFor(geometry, settings)).permissions() &
                  std::filesystem::perms::others_read,
              std::filesystem::perms::none);

    const auto second = cache.LoadOrBake(geometry, settings);
    ASSERT_NE(second.mesh, nullptr);
    EXPECT_EQ(second.source, NavMeshCache::Source::Cache);
    // The source alone would not show that the right mesh came back; the bytes do.
    EXPECT_EQ(second.mesh->Serialize(), first.mesh->Serialize());
}

TEST_F(NavMeshCacheTest, OtherGeometryOrSettingsBakeAnew) {
    const NavMeshCache cache(directory);
    cache.LoadOrBake(geometry, settings);

    // Each change below touches one input: the agent's radius, the tile size, one vertex and the
    // area. Any of them left out of the cache's key would show as a hit where a bake is expected.
    BakeSettings wider = settings;
    wider.agentRadius = 0.4f;
    EXPECT_NE(cache.FileFor(geometry, wider), cache.FileFor(geometry, settings));
    EXPECT_EQ(cache.LoadOrBake(geometry, wider).source, NavMeshCache::Source::Baked);

    BakeSettings otherTiles = settings;
    otherTiles.tileSize = 6;
    EXPECT_EQ(cache.LoadOrBake(geometry, otherTiles).source, NavMeshCache::Source::Baked);

    NavGeometry moved = geometry;
    // A centimetre on a single vertex is enough to make it another level.
    moved.vertices[0].x += 0.01f;
    EXPECT_NE(cache.FileFor(moved, settings), cache.FileFor(geometry, settings));
    EXPECT_EQ(cache.LoadOrBake(moved, settings).source, NavMeshCache::Source::Baked);

    NavGeometry cut = geometry;
    cut.area = NavArea{-11, -4, 0, 4};
    EXPECT_EQ(cache.LoadOrBake(cut, settings).source, NavMeshCache::Source::Baked);
    // The first mesh is still there after four other bakes, so they were stored beside it and not
    // over it.
    EXPECT_EQ(cache.LoadOrBake(geometry, settings).source, NavMeshCache::Source::Cache);
}

TEST_F(NavMeshCacheTest, DamagedFilesAreBakedAgainAndReplaced) {
    QuietLog quiet;
    const NavMeshCache cache(directory);
    // Taken from the undamaged bake; every repair below must come back to these bytes.
    const auto reference = cache.LoadOrBake(geometry, settings).mesh->Serialize();
    const std::filesystem::path file = cache.FileFor(geometry, settings);
    const auto size = std::filesystem::file_size(file);

    struct Damage {
        const char* what;
        std::uintmax_t keep;  // Bytes kept from the start.
        std::uintmax_t flip;  // Byte inverted, counted from the end.
    };
    // A flip of 0 means that no byte is inverted. The last case keeps the full size, so only a
    // check of the contents, not of the length, can notice it.
    const Damage cases[] = {
        {"cut short", size / 2, 0},
        {"header only", 12, 0},
        {"empty", 0, 0},
        {"one byte changed", size, 100},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        // Each round starts from a whole file, because the bake in the round before has replaced
        // the damaged one.
        std::filesystem::resize_file(file, d.keep);
        if (d.flip) {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekg(static_cast<std::streamoff>(size - d.flip));
            // Inverting all the bits makes sure that the byte differs, whatever it was.
            const char byte = static_cast<char>(~f.get());
            // Reading the byte moved the position past it, so it is set back to write in the same
            // place. A file stream also needs a seek between reading and writing.
            f.seekp(static_cast<std::streamoff>(size - d.flip));
            f.put(byte);
        }
        const auto again = cache.LoadOrBake(geometry, settings);
        ASSERT_NE(again.mesh, nullptr);
        EXPECT_EQ(again.source, NavMeshCache::Source::Baked);
        EXPECT_EQ(again.mesh->Serialize(), reference);
        // Shows that the new bake was written to disk, which the next round needs as its starting
        // point.
        EXPECT_EQ(cache.LoadOrBake(geometry, settings).source, NavMeshCache::Source::Cache);
    }
}

TEST_F(NavMeshCacheTest, MeshesShippedWithTheGameAreReadFirstAndNeverWritten) {
    const std::filesystem::path shipped = directory / "shipped";
    std::string problem;
    // Fills the shipped folder through a cache of its own, so the file gets the name and form that
    // the reading cache will look for.
    ASSERT_TRUE(NavMeshCache(shipped).Store(geometry, settings, *NavMesh::Bake(geometry, settings),
                                            problem))
        << problem;
    const auto shippedFiles = [&] {
        // Counts the entries in the folder; a directory iterator made without a path is the end.
        return std::distance(std::filesystem::directory_iterator(shipped),
                             std::filesystem::directory_iterator());
    };
    // The first folder is the one written to, the second is only read.
    const NavMeshCache cache(directory / "own", shipped);

    const auto asShipped = cache.LoadOrBake(geometry, settings);
    ASSERT_NE(asShipped.mesh, nullptr);
    EXPECT_EQ(asShipped.source, NavMeshCache::Source::Shipped);
    // FileFor names the place in the cache's own folder: a mesh found among the shipped ones is
    // not copied there.
    EXPECT_FALSE(std::filesystem::exists(cache.FileFor(geometry, settings)));

    // A level changed since the build is baked once into the cache's own folder.
    NavGeometry changed = geometry;
    changed.vertices[0].x += 0.01f;
    EXPECT_EQ(cache.LoadOrBake(changed, settings).source, NavMeshCache::Source::Baked);
    EXPECT_EQ(cache.LoadOrBake(changed, settings).source, NavMeshCache::Source::Cache);
    // Neither the bake nor the later loads have added a file to the shipped folder.
    EXPECT_EQ(shippedFiles(), 1);
}

TEST_F(NavMeshCacheTest, ADamagedShippedMeshIsBakedInsteadAndLeftAsItIs) {
    const std::filesystem::path shipped = directory / "shipped";
    const auto reference = NavMesh::Bake(geometry, settings);
    std::string problem;
    ASSERT_TRUE(NavMeshCache(shipped).Store(geometry, settings, *reference, problem)) << problem;
    const std::filesystem::path file = NavMeshCache(shipped).FileFor(geometry, settings);
    // The size is kept so that the end of the test can tell whether the damaged file was replaced
    // or repaired.
    const auto damagedSize = std::filesystem::file_size(file) / 2;
    std::filesystem::resize_file(file, damagedSize);

    LoggedProblems log;
    const NavMeshCache cache(directory / "own", shipped);
    const auto result = cache.LoadOrBake(geometry, settings);
    ASSERT_NE(result.mesh, nullptr);
    EXPECT_EQ(result.source, NavMeshCache::Source::Baked);
    EXPECT_EQ(result.mesh->Serialize(), reference->Serialize());
    // Checked before the second load, so the line counted here belongs to the first one.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("came with the game: it is cut short"), std::string::npos)
        << log.lines[0];
    // The replacement went into the cache's own folder, so the next load finds it there although
    // the shipped file is still damaged.
    EXPECT_EQ(cache.LoadOrBake(geometry, settings).source, NavMeshCache::Source::Cache);
    EXPECT_EQ(std::filesystem::file_size(file), damagedSize);
}

TEST_F(NavMeshCacheTest, StillBakesWhenTheCacheCannotBeWritten) {
    QuietLog quiet;
    std::filesystem::create_directories(directory);
    // A plain file where a parent folder is needed makes creating the folder fail whatever rights
    // the test runs with, which taking away write permission would not.
    std::ofstream(directory / "blocker") << "a file where the cache folder should be";
    const NavMeshCache cache(directory / "blocker" / "nav");
    const auto result = cache.LoadOrBake(geometry, settings);
    EXPECT_NE(result.mesh, nullptr);
    EXPECT_EQ(result.source, NavMeshCache::Source::Baked);
    // Baked again, since nothing could be stored; the failed write costs time but not the mesh.
    EXPECT_EQ(cache.LoadOrBake(geometry, settings).source, NavMeshCache::Source::Baked);
}

// The cache once wrote through a fixed "<file>.tmp": a link planted there had the write overwrite
// whatever it pointed to.
TEST_F(NavMeshCacheTest, ALinkBesideTheFileIsNeverWrittenThrough) {
    const NavMeshCache cache(directory);
    const std::filesystem::path file = cache.FileFor(geometry, settings);
    std::filesystem::create_directories(directory);
    const std::filesystem::path victim = directory / "victim";
    std::ofstream(victim) << "not the cache's";
    std::filesystem::path link = file;
    // Appended to the file's name with +=, where / would have made it an entry inside a folder of
    // that name.
    link += ".tmp";
    std::filesystem::create_symlink(victim, link);

    const auto baked = cache.LoadOrBake(geometry, settings);
    ASSERT_NE(baked.mesh, nullptr);
    std::ifstream in(victim);
    // Had anything been written through the link, the text of the file it points to would have
    // changed.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the cache's");
    // The link did not keep the mesh from being stored either: the second load reads it back.
    EXPECT_EQ(cache.LoadOrBake(geometry, settings).source, NavMeshCache::Source::Cache);
}

// A folder where the cache file should be once ended the game with an uncaught stream error.
TEST_F(NavMeshCacheTest, AFolderAtTheFilesNameIsReportedAndBakedOver) {
    const NavMeshCache cache(directory);
    // The entry inside keeps the folder from being empty, so it cannot simply be removed or
    // replaced by a rename.
    std::filesystem::create_directories(cache.FileFor(geometry, settings) / "inside");
    std::vector<std::string> warnings;
    QuietLog quiet;
    // Takes warnings alone, not errors. It refers to a local vector, so it is removed as soon as
    // the load is over.
    const auto sink = Logger::Get().AddSink([&](const LogLine& line) {
        if (line.level == LogLevel::Warning) warnings.emplace_back(line.text);
    });
    const auto result = cache.LoadOrBake(geometry, settings);
    Logger::Get().RemoveSink(sink);
    EXPECT_NE(result.mesh, nullptr);
    EXPECT_EQ(result.source, NavMeshCache::Source::Baked);
    ASSERT_FALSE(warnings.empty());
    // Only the first warning is fixed, as more may follow it. It must name the full path and the
    // reason.
    EXPECT_EQ(warnings[0], "nav: ignoring cached navigation mesh " +
                               cache.FileFor(geometry, settings).string() +
                               ": it is a folder, not a file");
}

}  // namespace
}  // namespace engine::nav
