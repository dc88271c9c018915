// Sections:
//   1. Detour ownership      the mesh, its query object and the scratch buffers queries share
//   2. Bake                  geometry checks and the Recast pipeline, into one Detour tile
//   3. Bytes                 serialising a tile and checking one before Detour reads it
//   4. Queries               nearest point, straight paths, reachability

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

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine::nav {

// ---------------------------------------------------------------------------------------------
// 1. Detour ownership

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

}  // namespace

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

std::unique_ptr<NavMesh> NavMesh::FromTileData(unsigned char* data, int size) {
    auto impl = std::make_unique<Impl>();
    impl->mesh.reset(dtAllocNavMesh());
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->mesh || !impl->query) {
        dtFree(data);
        LogError("nav: out of memory for a navigation mesh");
        return nullptr;
    }
    // With DT_TILE_FREE_DATA the mesh owns the data once it accepts it, and only then.
    if (dtStatusFailed(impl->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        LogError("nav: Detour refused the navigation mesh data");
        return nullptr;
    }
    if (dtStatusFailed(impl->query->init(impl->mesh.get(), kMaxSearchNodes))) {
        LogError("nav: could not set up navigation queries");
        return nullptr;
    }
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

// ---------------------------------------------------------------------------------------------
// 2. Bake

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
    return nullptr;
}

const char* GeometryProblem(const NavGeometry& g) {
    if (g.indices.empty() || g.indices.size() % 3 != 0) return "indices must be whole triangles";
    if (g.vertices.size() > static_cast<std::size_t>(INT32_MAX) / 3 ||
        g.indices.size() > static_cast<std::size_t>(INT32_MAX))
        return "geometry is too large";
    for (std::uint32_t i : g.indices)
        if (i >= g.vertices.size()) return "an index is past the last vertex";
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

constexpr unsigned short kWalkableFlag = 1;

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

    const float* verts = glm::value_ptr(geometry.vertices.front());
    const int vertCount = static_cast<int>(geometry.vertices.size());
    const int triCount = static_cast<int>(geometry.indices.size() / 3);
    // Recast reads indices as int; every index was checked to be below the vertex count.
    const int* tris = reinterpret_cast<const int*>(geometry.indices.data());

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
    rcCalcBounds(verts, vertCount, cfg.bmin, cfg.bmax);
    // A cell of margin all round: geometry less than a cell across (a lone wall, a sliver)
    // would otherwise make a grid with no columns, which Recast rasterises out of bounds.
    for (int axis : {0, 2}) {
        cfg.bmin[axis] -= cfg.cs;
        cfg.bmax[axis] += cfg.cs;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BakeContext ctx;
    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        LogError("nav: cannot bake: no room for a {} x {} cell heightfield", cfg.width, cfg.height);
        return nullptr;
    }
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, tris, triCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertCount, tris, areas.data(), triCount, *solid,
                              cfg.walkableClimb))
        return nullptr;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return nullptr;
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return nullptr;
    // Watershed regions give the best polygons for open ground like a garden.
    if (!rcBuildDistanceField(&ctx, *compact)) return nullptr;
    if (!rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return nullptr;
    RecastPtr<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return nullptr;
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return nullptr;

    if (polys->npolys == 0) {
        LogError("nav: cannot bake: nothing in the geometry can be walked on");
        return nullptr;
    }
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
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        // One tile holds at most 65535 vertices.
        LogError("nav: cannot bake: the mesh has too many vertices ({}); use larger cells",
                 polys->nverts);
        return nullptr;
    }
    return FromTileData(data, size);
}

// ---------------------------------------------------------------------------------------------
// 3. Bytes

std::vector<std::uint8_t> NavMesh::Serialize() const {
    const dtNavMesh& mesh = *impl_->mesh;
    const dtMeshTile* tile = mesh.getTile(0);
    return {tile->data, tile->data + tile->dataSize};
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

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Deserialize(std::span<const std::uint8_t> bytes) {
    dtMeshHeader header;
    if (bytes.size() < sizeof(header)) {
        LogError("nav: navigation mesh data is too short");
        return nullptr;
    }
    std::memcpy(&header, bytes.data(), sizeof(header));
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
        LogError("nav: navigation mesh data is not a mesh of this build");
        return nullptr;
    }
    if (!CountsFit(header) || TileSize(header) != bytes.size() ||
        bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        LogError("nav: navigation mesh data is {} bytes, not the size its header gives",
                 bytes.size());
        return nullptr;
    }
    auto* data = static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM));
    if (!data) {
        LogError("nav: out of memory for a navigation mesh");
        return nullptr;
    }
    std::memcpy(data, bytes.data(), bytes.size());
    return FromTileData(data, static_cast<int>(bytes.size()));
}

// ---------------------------------------------------------------------------------------------
// 4. Queries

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
    return detourMesh().getTile(0)->header->polyCount;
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
