#pragma once
// Static meshes gathered into few draws. A mesh renderer whose placement, shape or model,
// material and layer have stayed the same for kSettleFrames frames joins a batch: one mesh, in
// world space, of every such renderer of the same surface pattern and layer within one cell of a
// kCell-metre grid. Its vertices carry their own material's colours, glow, highlights and pattern
// scale (gl::VertexSurface), so the blue chair and the brown table of a room are one draw. Each
// batch is one draw, so a furnished room costs a handful of draws instead of hundreds, and a batch
// takes only the lamps that reach its cell, so a long floor or wall cut into cells is lit by the
// lamps of the room it lies in rather than by every lamp of the house. A material changed at run
// time counts as a change of its renderers. A
// renderer that moves, changes or goes leaves its batch at once (the batch is remade) and is drawn
// on its own until it settles again: a door swinging open, a picked-up key.
//
// Boxes, planes and quads up to kSplitLimit metres across are cut along the grid; their pieces
// meet exactly, the shared corners computed the same way from the same numbers. Other shapes, and
// models, join the cell of their origin whole. Blended materials never batch: they are drawn far to
// near, one by one. The pattern coordinates a renderer's own draw would give each vertex are baked
// into the batch's uvs (DrawItem::bakedPattern), so a batched wall looks exactly like the wall did.
// Each cell also gets one mesh of the boxes, planes and quads of all its batches, for the depth
// drawn before lighting: a pixel behind a wall or a floor is then never lit, and lighting is what
// a software renderer spends its time on.
//
// Where rooms are given (gl/RoomCulling.h), a cell's pieces are also kept apart by the room they
// lie in, and by whether they lie within it or across its walls, so that a room's things are
// batches of their own, which its walls can hide, and which take only the lamps near them.
//
// Nothing here touches GL: meshes are made and dropped through the functions given, so the
// grouping can be tested without a display.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/gl/MeshData.h"
#include "engine/render/gl/ResourceHandle.h"
#include "engine/render/gl/RoomCulling.h"

namespace engine {

class Material;
class MeshRenderer;
class Model;

class StaticBatches {
  public:
    static constexpr int kSettleFrames = 30;
    // A house fits in one cell or two: fewer draws, and its lamps still number well under the
    // sixteen a draw takes.
    static constexpr float kCell = 32.0f;
    static constexpr float kSplitLimit = 40.0f;
    // A depth mesh takes in kDepthCells^3 cells: depth needs no lamps, only enough pieces for
    // what is out of view to be left out.
    static constexpr int kDepthCells = 2;

    using MeshMaker = std::function<gl::MeshHandle(const gl::MeshData&)>;
    using MeshDropper = std::function<void(gl::MeshHandle)>;
    // Where world-space bounds lie among the rooms: a number, the same for the same place
    // (gl::RoomLayout::PlaceOf), and the rooms whose lamps light them
    // (gl::RoomLayout::Touched); asked when a renderer joins.
    struct Placement {
        int place = 0;
        gl::RoomBits rooms = gl::kEveryRoom;
    };
    using Placer = std::function<Placement(glm::vec3 lo, glm::vec3 hi)>;

    // A batch to draw, with the material of one of its members, for its pattern. One without a
    // material is the depth of every batch of its cell, whatever their materials, drawn before
    // anything is lit (DrawItem::depthOnly).
    struct Draw {
        gl::MeshHandle mesh;
        const Material* material = nullptr;
        int layer = 0;
        // What the placer gave its pieces: their place, and all their rooms.
        int place = 0;
        gl::RoomBits rooms = gl::kEveryRoom;
    };

    StaticBatches(MeshMaker make, MeshDropper drop);
    ~StaticBatches();
    StaticBatches(const StaticBatches&) = delete;
    StaticBatches& operator=(const StaticBatches&) = delete;

    void SetPlacer(Placer place) { place_ = std::move(place); }
    // Asks the placer again for every renderer in a batch (the rooms have changed).
    void PlaceAgain();

    // Each renderer drawn this frame, with its world matrix: true when it is drawn within a
    // batch, so the caller draws nothing of its own for it.
    bool Take(const MeshRenderer& renderer, const glm::mat4& world);
    // After the frame's last Take: lets go of the renderers not seen, remakes the batches whose
    // members changed, and returns one draw per batch.
    const std::vector<Draw>& Finish();
    // Forgets every renderer and drops every batch mesh (a scene unloaded).
    void Clear();

    std::size_t batchCount() const { return batches_.size(); }

  private:
    // The depth's cells have no pattern.
    static constexpr int kDepth = -1;
    struct Cell {
        int pattern;
        int layer;
        glm::ivec3 at;
        int place;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    struct CellHash {
        std::size_t operator()(const Cell& c) const;
    };
    // One renderer as last seen.
    struct Track {
        glm::mat4 world;
        const Material* material;
        // What the material gave when last seen.
        gl::VertexSurface surface;
        int pattern = 0;
        const Model* model;
        int shape;
        int layer;
        int steadyFrames = 0;
        std::uint64_t seen = 0;
        bool joined = false;
        // Its geometry in world space, a piece per cell, made when it joins, and where each
        // piece lies among the rooms.
        std::vector<std::pair<glm::ivec3, gl::MeshData>> pieces;
        std::vector<Placement> places;
    };
    struct Batch {
        std::vector<const MeshRenderer*> members;
        // A member's material, for the pattern; null for a depth.
        const Material* look = nullptr;
        gl::MeshHandle mesh;
        gl::RoomBits rooms = 0;
        bool dirty = true;
    };

    // Whether a renderer's geometry goes into the depth drawn before lighting: boxes, planes and
    // quads (walls, floors, ceilings, the big pieces of furniture) hide most of what is hidden for
    // a few triangles each; round shapes and models are many triangles for the little they hide,
    // and drawing them twice cost more than the shading it saved.
    static bool Occludes(const Track& track);
    // The batches a renderer's pieces are in: its material's in each cell, and the depth of each
    // depth cell.
    static std::vector<Cell> CellsOf(const Track& track);
    static glm::ivec3 DepthCell(glm::ivec3 at);
    void Join(const MeshRenderer* renderer, Track& track);
    void Leave(const MeshRenderer* renderer, Track& track);
    void Rebuild(const Cell& cell, Batch& batch);

    MeshMaker make_;
    MeshDropper drop_;
    Placer place_;
    std::uint64_t frame_ = 1;
    std::unordered_map<const MeshRenderer*, Track> tracks_;
    // Each material's surface this frame, worked out once however many renderers share it.
    struct Look {
        gl::VertexSurface surface;
        int pattern = 0;
        std::uint64_t frame = 0;
    };
    const Look& LookOf(const Material& material);
    std::unordered_map<const Material*, Look> looks_;
    std::unordered_map<Cell, Batch, CellHash> batches_;
    std::vector<Draw> draws_;
};

// The geometry of a primitive under a world matrix, in world space, cut into pieces no larger
// than `cell` along a grid of that size (boxes, planes and quads; other shapes whole), each
// piece keyed by the grid cell of its centre. Uvs hold the pattern coordinates the renderer gives
// the primitive drawn on its own: its box mapping, or with `meshUv` its own uvs (the shape is not
// cut then).
std::vector<std::pair<glm::ivec3, gl::MeshData>> BakePrimitive(gl::PrimitiveShape shape,
                                                               const glm::mat4& world, float cell,
                                                               float splitLimit, bool meshUv);
// A mesh (a model's) under a world matrix, whole, keyed by the cell of the world matrix's origin;
// uvs as for BakePrimitive.
std::vector<std::pair<glm::ivec3, gl::MeshData>> BakeMesh(const gl::MeshData& local,
                                                          const glm::mat4& world, float cell,
                                                          bool meshUv);

}  // namespace engine
