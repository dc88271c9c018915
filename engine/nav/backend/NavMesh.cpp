// Sections:
//   Detour ownership         the mesh, its query object and the scratch buffers queries share
//   Bake                     geometry checks, the grid of tiles and the Recast pipeline of one tile
//   Bytes                    serialising the tiles and checking them before Detour reads them
//   Queries                  nearest point, straight paths, reachability

#include "engine/nav/backend/NavMesh.h"

#include "engine/core/Log.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

namespace engine::nav {

// --- Detour ownership ----------------------------------------------------------------------------

namespace {

// A path through the house and the whole garden crosses a few hundred polygons at most.
constexpr int kMaxPathPolygons = 2048;
constexpr int kMaxSearchNodes = 8192;

struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
struct DetourFree {
    void operator()(unsigned char* data) const { dtFree(data); }
};

}  // namespace

// One tile's data as Detour lays it out, in memory Detour allocated.
struct NavMesh::Tile {
    std::unique_ptr<unsigned char, DetourFree> data;
    int size = 0;
};

struct NavMesh::Impl {
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPathPolygons);
    // A straight path has at most one corner per portal crossed, plus its two ends.
    std::vector<float> straight = std::vector<float>(3 * (kMaxPathPolygons + 2));
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::FromTiles(const dtNavMeshParams& layout,
                                            std::vector<Tile> tiles) {
    auto impl = std::make_unique<Impl>();
    impl->mesh.reset(dtAllocNavMesh());
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->mesh || !impl->query) {
        LogError("nav: out of memory for a navigation mesh");
        return nullptr;
    }
    if (dtStatusFailed(impl->mesh->init(&layout))) {
        LogError("nav: Detour refused the layout of the navigation mesh's tiles");
        return nullptr;
    }
    for (Tile& tile : tiles) {
        // With DT_TILE_FREE_DATA the mesh owns the data once it accepts it, and only then.
        if (dtStatusFailed(
                impl->mesh->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            LogError("nav: Detour refused a tile of the navigation mesh");
            return nullptr;
        }
        (void)tile.data.release();
    }
    if (dtStatusFailed(impl->query->init(impl->mesh.get(), kMaxSearchNodes))) {
        LogError("nav: could not set up navigation queries");
        return nullptr;
    }
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

// --- Bake ----------------------------------------------------------------------------------------

namespace {

// Recast reports its own failures through the context; they belong in the debug log.
class BakeContext : public rcContext {
  public:
    BakeContext() : rcContext(true) { enableTimer(false); }

  protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        const std::string_view text(message, static_cast<std::size_t>(length));
        if (category == RC_LOG_ERROR)
            LogError("nav bake: {}", text);
        else if (category == RC_LOG_WARNING)
            LogWarning("nav bake: {}", text);
    }
};

bool Positive(float value) {
    return std::isfinite(value) && value > 0.0f;
}

const char* SettingsProblem(const BakeSettings& s) {
    if (!Positive(s.cellSize) || !Positive(s.cellHeight))
        return "cell size and height must be positive";
    if (!Positive(s.agentRadius) || !Positive(s.agentHeight)) return "agent size must be positive";
    if (!std::isfinite(s.maxClimb) || s.maxClimb < 0.0f) return "max climb must not be negative";
    if (!(s.maxSlopeDegrees > 0.0f && s.maxSlopeDegrees < 90.0f))
        return "max slope must lie between 0 and 90 degrees";
    if (!Positive(s.tileSize) || s.tileSize < s.cellSize)
        return "tile size must be at least one cell";
    return nullptr;
}

const char* GeometryProblem(const NavGeometry& g) {
    if (g.indices.empty() || g.indices.size() % 3 != 0) return "indices must be whole triangles";
    if (g.vertices.size() > static_cast<std::size_t>(INT32_MAX) / 3 ||
        g.indices.size() > static_cast<std::size_t>(INT32_MAX))
        return "geometry is too large";
    for (std::uint32_t i : g.indices)
        if (i >= g.vertices.size()) return "an index is past the last vertex";
    for (const glm::vec3& v : g.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "a vertex is not a finite number";
    if (const auto& a = g.area; a && !(a->minX < a->maxX && a->minZ < a->maxZ))
        return "the area to bake is empty";
    return nullptr;
}

template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastDeleter<T, Free>>;

// Region sizes in square metres, turned into cells by the bake: islands smaller than the first
// are dropped, regions smaller than the second are merged into their neighbours.
constexpr float kMinIslandArea = 0.5f;
constexpr float kMergeRegionArea = 4.0f;
constexpr float kMaxEdgeLength = 12.0f;
constexpr float kMaxEdgeError = 1.3f;  // In cells.
constexpr int kVertsPerPolygon = 6;
// Far more than a level needs; it keeps a tile size far too small for the level from running
// for hours before the polygon numbering refuses it.
constexpr double kMaxTiles = 1 << 16;
// As many as a phone has fast cores; each holds one tile's heightfields, a few megabytes.
constexpr std::size_t kBakeThreads = 4;
// Detour numbers polygons in 32 bits: tile, polygon within the tile, and at least 10 bits of
// salt that tell a stale reference from a live one.
constexpr int kMaxTileAndPolygonBits = 22;

constexpr unsigned short kWalkableFlag = 1;

// The level cut into tiles of whole cells, laid from the area's lower corner. The tiles are as
// near the largest size asked for as fills the area in whole tiles, so the bake covers the area
// and hardly more: each tile fills its place in the grid, as Detour's searches expect.
struct TileGrid {
    float bmin[3];
    float bmax[3];
    int tileCellsX = 0;
    int tileCellsZ = 0;
    int columns = 0;
    int rows = 0;
};

// The reason the geometry and its area give no grid a bake can go through, or null.
const char* MakeGrid(const NavGeometry& g, const BakeSettings& s, TileGrid& grid) {
    rcCalcBounds(glm::value_ptr(g.vertices.front()), static_cast<int>(g.vertices.size()), grid.bmin,
                 grid.bmax);
    if (g.area) {
        grid.bmin[0] = std::max(grid.bmin[0], g.area->minX);
        grid.bmin[2] = std::max(grid.bmin[2], g.area->minZ);
        grid.bmax[0] = std::min(grid.bmax[0], g.area->maxX);
        grid.bmax[2] = std::min(grid.bmax[2], g.area->maxZ);
        if (!(grid.bmin[0] < grid.bmax[0] && grid.bmin[2] < grid.bmax[2]))
            return "the area to bake holds none of the geometry";
    }
    // A cell of margin all round: geometry less than a cell across (a lone wall, a sliver)
    // would otherwise make a grid with no columns, which Recast rasterises out of bounds.
    const double cellsX = std::ceil((grid.bmax[0] - grid.bmin[0]) / s.cellSize) + 2;
    const double cellsZ = std::ceil((grid.bmax[2] - grid.bmin[2]) / s.cellSize) + 2;
    const double largest = std::max(1.0, std::round(static_cast<double>(s.tileSize) / s.cellSize));
    const double columns = std::ceil(cellsX / largest);
    const double rows = std::ceil(cellsZ / largest);
    if (!(columns * rows <= kMaxTiles))
        return "the level needs too many tiles; use larger tiles or cells";
    grid.columns = static_cast<int>(columns);
    grid.rows = static_cast<int>(rows);
    grid.tileCellsX = static_cast<int>(std::ceil(cellsX / columns));
    grid.tileCellsZ = static_cast<int>(std::ceil(cellsZ / rows));
    grid.bmin[0] -= s.cellSize;
    grid.bmin[2] -= s.cellSize;
    grid.bmax[0] = grid.bmin[0] + static_cast<float>(grid.columns * grid.tileCellsX) * s.cellSize;
    grid.bmax[2] = grid.bmin[2] + static_cast<float>(grid.rows * grid.tileCellsZ) * s.cellSize;
    return nullptr;
}

// For each tile, the triangles that reach into it or into its border.
std::vector<std::vector<std::uint32_t>> TrianglesByTile(const NavGeometry& g, const TileGrid& grid,
                                                        float cellSize, float border) {
    std::vector<std::vector<std::uint32_t>> byTile(static_cast<std::size_t>(grid.columns) *
                                                   static_cast<std::size_t>(grid.rows));
    const auto reach = [&](float lo, float hi, int axis, int tileCells, int count, int& first,
                           int& last) {
        const float from = grid.bmin[axis];
        const float tileWidth = static_cast<float>(tileCells) * cellSize;
        if (hi + border < from || lo - border > grid.bmax[axis]) return false;
        first = std::clamp(static_cast<int>(std::floor((lo - border - from) / tileWidth)), 0,
                           count - 1);
        last = std::clamp(static_cast<int>(std::floor((hi + border - from) / tileWidth)), 0,
                          count - 1);
        return true;
    };
    for (std::size_t t = 0; t < g.indices.size() / 3; ++t) {
        const glm::vec3& a = g.vertices[g.indices[3 * t]];
        const glm::vec3& b = g.vertices[g.indices[3 * t + 1]];
        const glm::vec3& c = g.vertices[g.indices[3 * t + 2]];
        int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
        if (!reach(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), 0, grid.tileCellsX,
                   grid.columns, x0, x1) ||
            !reach(std::min({a.z, b.z, c.z}), std::max({a.z, b.z, c.z}), 2, grid.tileCellsZ,
                   grid.rows, z0, z1))
            continue;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                byTile[static_cast<std::size_t>(z) * grid.columns + x].push_back(
                    static_cast<std::uint32_t>(t));
    }
    return byTile;
}

// The Recast settings of the tile at column tx, row tz.
rcConfig TileConfig(const BakeSettings& s, const TileGrid& grid, int tx, int tz) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = kMaxEdgeError;
    cfg.minRegionArea = static_cast<int>(kMinIslandArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(kMergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = kVertsPerPolygon;
    cfg.detailSampleDist = 6.0f * s.cellSize;
    cfg.detailSampleMaxError = s.cellHeight;
    // A tile is rasterised with a border wide enough for the agent's radius and the region
    // filters to see past its edges, so that polygons meet at the seam instead of being eroded
    // away from it.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.tileSize = std::max(grid.tileCellsX, grid.tileCellsZ);
    cfg.width = grid.tileCellsX + 2 * cfg.borderSize;
    cfg.height = grid.tileCellsZ + 2 * cfg.borderSize;
    cfg.bmin[0] = grid.bmin[0] + static_cast<float>(tx * grid.tileCellsX - cfg.borderSize) * cfg.cs;
    cfg.bmin[1] = grid.bmin[1];
    cfg.bmin[2] = grid.bmin[2] + static_cast<float>(tz * grid.tileCellsZ - cfg.borderSize) * cfg.cs;
    cfg.bmax[0] = cfg.bmin[0] + static_cast<float>(cfg.width) * cfg.cs;
    cfg.bmax[1] = grid.bmax[1];
    cfg.bmax[2] = cfg.bmin[2] + static_cast<float>(cfg.height) * cfg.cs;
    return cfg;
}

struct BakedTile {
    std::unique_ptr<unsigned char, DetourFree> data;  // Null when nothing in it can be walked on.
    int size = 0;
    int polygons = 0;
};

// The tile's triangles through Recast and into Detour's layout; nothing when Recast fails (it
// says why in the log).
std::optional<BakedTile> BakeTile(BakeContext& ctx, const rcConfig& cfg, const BakeSettings& s,
                                  int tx, int tz, const NavGeometry& geometry,
                                  const std::vector<std::uint32_t>& triangles) {
    const float* verts = glm::value_ptr(geometry.vertices.front());
    const int vertCount = static_cast<int>(geometry.vertices.size());
    std::vector<int> tris;
    tris.reserve(3 * triangles.size());
    for (std::uint32_t t : triangles)
        for (int k = 0; k < 3; ++k) tris.push_back(static_cast<int>(geometry.indices[3 * t + k]));
    const int triCount = static_cast<int>(triangles.size());

    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        LogError("nav: cannot bake: no room for a {} x {} cell heightfield", cfg.width, cfg.height);
        return std::nullopt;
    }
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, tris.data(), triCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertCount, tris.data(), areas.data(), triCount, *solid,
                              cfg.walkableClimb))
        return std::nullopt;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return std::nullopt;
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return std::nullopt;
    // Watershed regions give the best polygons for open ground like a garden.
    if (!rcBuildDistanceField(&ctx, *compact)) return std::nullopt;
    if (!rcBuildRegions(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return std::nullopt;

    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return std::nullopt;
    if (contours->nconts == 0) return BakedTile{};
    RecastPtr<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
        return std::nullopt;
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return std::nullopt;
    if (polys->npolys == 0) return BakedTile{};
    // Detour's default filter only visits polygons with a flag set.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    params.tileX = tx;
    params.tileY = tz;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        // One tile holds at most 65535 vertices.
        LogError("nav: cannot bake: a tile has too many vertices ({}); use smaller tiles",
                 polys->nverts);
        return std::nullopt;
    }
    return BakedTile{std::unique_ptr<unsigned char, DetourFree>(data), size, polys->npolys};
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Bake(const NavGeometry& geometry, const BakeSettings& s) {
    if (const char* problem = SettingsProblem(s)) {
        LogError("nav: cannot bake: {}", problem);
        return nullptr;
    }
    if (const char* problem = GeometryProblem(geometry)) {
        LogError("nav: cannot bake: {}", problem);
        return nullptr;
    }
    TileGrid grid;
    if (const char* problem = MakeGrid(geometry, s, grid)) {
        LogError("nav: cannot bake: {}", problem);
        return nullptr;
    }
    const int border = TileConfig(s, grid, 0, 0).borderSize;
    const auto byTile =
        TrianglesByTile(geometry, grid, s.cellSize, static_cast<float>(border) * s.cellSize);

    // Tiles are independent: a few threads take them in turn, each holding one tile's
    // heightfields at a time, and the tiles join the mesh in grid order whoever baked them, so
    // the mesh is the same on every machine.
    const std::size_t tileSlots = byTile.size();
    std::vector<std::optional<BakedTile>> baked(tileSlots);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        BakeContext ctx;
        for (std::size_t i = next++; i < tileSlots; i = next++) {
            if (byTile[i].empty()) {
                baked[i] = BakedTile{};
                continue;
            }
            const int tx = static_cast<int>(i % static_cast<std::size_t>(grid.columns));
            const int tz = static_cast<int>(i / static_cast<std::size_t>(grid.columns));
            baked[i] = BakeTile(ctx, TileConfig(s, grid, tx, tz), s, tx, tz, geometry, byTile[i]);
        }
    };
    const std::size_t helpers =
        std::min<std::size_t>(
            {std::max(1u, std::thread::hardware_concurrency()), kBakeThreads, tileSlots}) -
        1;
    std::vector<std::jthread> threads;
    for (std::size_t k = 0; k < helpers; ++k) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // The threads there are, this one included, bake the rest.
        }
    }
    work();
    threads.clear();

    std::vector<Tile> tiles;
    int maxPolys = 0;
    for (std::optional<BakedTile>& tile : baked) {
        if (!tile) return nullptr;
        if (!tile->data) continue;
        maxPolys = std::max(maxPolys, tile->polygons);
        tiles.push_back({std::move(tile->data), tile->size});
    }
    if (tiles.empty()) {
        LogError("nav: cannot bake: nothing in the geometry can be walked on");
        return nullptr;
    }

    dtNavMeshParams layout{};
    rcVcopy(layout.orig, grid.bmin);
    layout.tileWidth = static_cast<float>(grid.tileCellsX) * s.cellSize;
    layout.tileHeight = static_cast<float>(grid.tileCellsZ) * s.cellSize;
    layout.maxTiles = static_cast<int>(tiles.size());
    layout.maxPolys = maxPolys;
    const auto bits = [](int count) {
        return static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(count))));
    };
    if (bits(layout.maxTiles) + bits(layout.maxPolys) > kMaxTileAndPolygonBits) {
        LogError(
            "nav: cannot bake: {} tiles of up to {} polygons are more than a navigation mesh "
            "can number; use larger cells or tiles",
            layout.maxTiles, layout.maxPolys);
        return nullptr;
    }
    return FromTiles(layout, std::move(tiles));
}

// --- Bytes // ------------------------------------------------------------------------------------

// The tiles' layout (dtNavMeshParams), then each tile as its byte count and Detour's own bytes.

namespace {

constexpr char kMeshMagic[4] = {'V', 'N', 'T', 'S'};

struct MeshHeader {
    char magic[4];
    std::int32_t tileCount;
    dtNavMeshParams layout;
};

}  // namespace

std::vector<std::uint8_t> NavMesh::Serialize() const {
    const dtNavMesh& mesh = *impl_->mesh;
    MeshHeader header{};
    std::memcpy(header.magic, kMeshMagic, sizeof(kMeshMagic));
    header.tileCount = tileCount();
    header.layout = *mesh.getParams();
    std::vector<std::uint8_t> bytes(sizeof(header));
    std::memcpy(bytes.data(), &header, sizeof(header));
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile->header) continue;
        const std::int32_t size = tile->dataSize;
        const auto* sizeBytes = reinterpret_cast<const std::uint8_t*>(&size);
        bytes.insert(bytes.end(), sizeBytes, sizeBytes + sizeof(size));
        bytes.insert(bytes.end(), tile->data, tile->data + tile->dataSize);
    }
    return bytes;
}

namespace {

// The size Detour will assume from the header's counts when it lays out the tile.
std::size_t TileSize(const dtMeshHeader& h) {
    const auto part = [](std::size_t size, int count) {
        return static_cast<std::size_t>(dtAlign4(static_cast<int>(size) * count));
    };
    return part(sizeof(dtMeshHeader), 1) + part(sizeof(float) * 3, h.vertCount) +
           part(sizeof(dtPoly), h.polyCount) + part(sizeof(dtLink), h.maxLinkCount) +
           part(sizeof(dtPolyDetail), h.detailMeshCount) +
           part(sizeof(float) * 3, h.detailVertCount) + part(4, h.detailTriCount) +
           part(sizeof(dtBVNode), h.bvNodeCount) +
           part(sizeof(dtOffMeshConnection), h.offMeshConCount);
}

bool CountsFit(const dtMeshHeader& h) {
    // Far below the limits of one tile; keeps the size sums from overflowing.
    constexpr int kMax = 1 << 24;
    for (int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount,
                      h.detailVertCount, h.detailTriCount, h.bvNodeCount, h.offMeshConCount})
        if (count < 0 || count > kMax) return false;
    return true;
}

bool LayoutFits(const MeshHeader& h) {
    const dtNavMeshParams& p = h.layout;
    return std::isfinite(p.orig[0]) && std::isfinite(p.orig[1]) && std::isfinite(p.orig[2]) &&
           Positive(p.tileWidth) && Positive(p.tileHeight) && p.maxPolys > 0 &&
           p.maxPolys <= (1 << kMaxTileAndPolygonBits) && h.tileCount > 0 &&
           h.tileCount <= p.maxTiles && p.maxTiles <= (1 << kMaxTileAndPolygonBits);
}

// The reason one tile's bytes cannot go to Detour, or null.
const char* TileProblem(std::span<const std::uint8_t> bytes, const dtNavMeshParams& layout) {
    dtMeshHeader header;
    if (bytes.size() < sizeof(header)) return "a tile is too short";
    std::memcpy(&header, bytes.data(), sizeof(header));
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
        return "a tile is not a tile of this build";
    if (!CountsFit(header) || TileSize(header) != bytes.size())
        return "a tile is not the size its header gives";
    if (header.polyCount > layout.maxPolys)
        return "a tile has more polygons than the layout allows";
    return nullptr;
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Deserialize(std::span<const std::uint8_t> bytes) {
    MeshHeader header;
    if (bytes.size() < sizeof(header)) {
        LogError("nav: navigation mesh data is too short");
        return nullptr;
    }
    std::memcpy(&header, bytes.data(), sizeof(header));
    if (std::memcmp(header.magic, kMeshMagic, sizeof(kMeshMagic)) != 0) {
        LogError("nav: navigation mesh data is not a mesh of this build");
        return nullptr;
    }
    if (!LayoutFits(header)) {
        LogError("nav: navigation mesh data has a layout no mesh has");
        return nullptr;
    }
    std::vector<Tile> tiles;
    std::span<const std::uint8_t> rest = bytes.subspan(sizeof(header));
    for (int i = 0; i < header.tileCount; ++i) {
        std::int32_t size = 0;
        if (rest.size() < sizeof(size)) {
            LogError("nav: navigation mesh data is cut short");
            return nullptr;
        }
        std::memcpy(&size, rest.data(), sizeof(size));
        rest = rest.subspan(sizeof(size));
        if (size < 0 || static_cast<std::size_t>(size) > rest.size()) {
            LogError("nav: navigation mesh data is cut short");
            return nullptr;
        }
        const auto tileBytes = rest.first(static_cast<std::size_t>(size));
        if (const char* problem = TileProblem(tileBytes, header.layout)) {
            LogError("nav: navigation mesh data does not check out: {}", problem);
            return nullptr;
        }
        Tile tile{std::unique_ptr<unsigned char, DetourFree>(
                      static_cast<unsigned char*>(dtAlloc(tileBytes.size(), DT_ALLOC_PERM))),
                  size};
        if (!tile.data) {
            LogError("nav: out of memory for a navigation mesh");
            return nullptr;
        }
        std::memcpy(tile.data.get(), tileBytes.data(), tileBytes.size());
        tiles.push_back(std::move(tile));
        rest = rest.subspan(tileBytes.size());
    }
    if (!rest.empty()) {
        LogError("nav: navigation mesh data has {} bytes past its last tile", rest.size());
        return nullptr;
    }
    return FromTiles(header.layout, std::move(tiles));
}

// --- Queries -------------------------------------------------------------------------------------

std::optional<NavPoint> NavMesh::Locate(glm::vec3 point) const {
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    const dtStatus status =
        impl_->query->findNearestPoly(glm::value_ptr(point), glm::value_ptr(searchExtents_),
                                      &impl_->filter, &ref, glm::value_ptr(nearest));
    if (dtStatusFailed(status) || ref == 0) return std::nullopt;
    return NavPoint{ref, nearest};
}

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 point) const {
    const auto located = Locate(point);
    if (!located) return std::nullopt;
    return located->position;
}

PathStatus NavMesh::FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) const {
    const auto start = Locate(from);
    const auto goal = Locate(to);
    if (!start || !goal) {
        corners.clear();
        return PathStatus::None;
    }
    return FindPath(*start, *goal, corners);
}

PathStatus NavMesh::FindPath(const NavPoint& from, const NavPoint& to,
                             std::vector<glm::vec3>& corners) const {
    corners.clear();
    Impl& impl = *impl_;
    const auto startRef = static_cast<dtPolyRef>(from.polygon);
    const auto goalRef = static_cast<dtPolyRef>(to.polygon);
    int count = 0;
    const dtStatus status = impl.query->findPath(startRef, goalRef, glm::value_ptr(from.position),
                                                 glm::value_ptr(to.position), &impl.filter,
                                                 impl.path.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return PathStatus::None;

    const bool partial = impl.path[count - 1] != goalRef;
    glm::vec3 end = to.position;
    if (partial)
        impl.query->closestPointOnPoly(impl.path[count - 1], glm::value_ptr(to.position),
                                       glm::value_ptr(end), nullptr);
    int cornerCount = 0;
    impl.query->findStraightPath(glm::value_ptr(from.position), glm::value_ptr(end),
                                 impl.path.data(), count, impl.straight.data(), nullptr, nullptr,
                                 &cornerCount, kMaxPathPolygons + 2);
    corners.resize(static_cast<std::size_t>(cornerCount));
    std::memcpy(corners.data(), impl.straight.data(), sizeof(glm::vec3) * corners.size());
    return partial ? PathStatus::Partial : PathStatus::Complete;
}

bool NavMesh::IsReachable(glm::vec3 from, glm::vec3 to, float maxOffset) const {
    const auto start = Locate(from);
    const auto goal = Locate(to);
    if (!start || !goal) return false;
    const glm::vec3 offset = goal->position - to;
    if (glm::length(glm::vec2(offset.x, offset.z)) > maxOffset) return false;
    Impl& impl = *impl_;
    int count = 0;
    const auto goalRef = static_cast<dtPolyRef>(goal->polygon);
    const dtStatus status = impl.query->findPath(
        static_cast<dtPolyRef>(start->polygon), goalRef, glm::value_ptr(start->position),
        glm::value_ptr(goal->position), &impl.filter, impl.path.data(), &count, kMaxPathPolygons);
    return dtStatusSucceed(status) && count > 0 && impl.path[count - 1] == goalRef;
}

int NavMesh::polygonCount() const {
    const dtNavMesh& mesh = detourMesh();
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile->header)
            count += tile->header->polyCount;
    return count;
}

int NavMesh::tileCount() const {
    const dtNavMesh& mesh = detourMesh();
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (mesh.getTile(i)->header) ++count;
    return count;
}

const dtNavMesh& NavMesh::detourMesh() const {
    return *impl_->mesh;
}
dtNavMeshQuery& NavMesh::detourQuery() const {
    return *impl_->query;
}
const dtQueryFilter& NavMesh::detourFilter() const {
    return impl_->filter;
}

}  // namespace engine::nav
