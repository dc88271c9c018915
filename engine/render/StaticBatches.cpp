/*
 * Joins renderers that keep still into shared meshes baked in world space, so that many objects
 * take few draws. Each frame Take is called for the drawn renderers, then Finish once. Take
 * compares a renderer with its stored track; after enough unchanged frames Join bakes it into
 * pieces and lists it in the batches of their cells, and a change makes it Leave. Both only mark
 * batches dirty: Finish rebuilds those, forgets renderers not seen this frame and returns the
 * draws. Boxes, planes and quads also go into a second, coarser set of batches under kDepth.
 */
#include "engine/render/StaticBatches.h"

// Sections: baking a primitive into world space; following the renderers; the batches.

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/gl/Primitives.h"

namespace engine {

// --- Baking a primitive into world space ---------------------------------------------------------

namespace {

// What the lit vertex shader's box mapping gives a vertex of an item drawn on its own: the
// scaled object position seen along the main axis of its normal.
glm::vec2 BoxMapped(glm::vec3 local, glm::vec3 normal, glm::vec3 scale) {
    const glm::vec3 p = local * scale;
    const glm::vec3 axis = glm::abs(normal);
    // A normal mostly along x takes z and y, one along z takes x and y, and one along y takes x
    // and z. On a tie between x and z, the z case wins.
    glm::vec2 coord = axis.x > axis.z ? glm::vec2(p.z, p.y) : glm::vec2(p.x, p.y);
    if (axis.y > std::max(axis.x, axis.z)) coord = glm::vec2(p.x, p.z);
    return coord;
}

glm::ivec3 CellOf(glm::vec3 point, float cell) {
    // Floor, not a plain cast: with a cell of 4, x = -1 belongs to cell -1, where a cast would put
    // it in cell 0 and make that cell twice as wide.
    return glm::ivec3(glm::floor(point / cell));
}

// Carries one object's transform through the baking: normals is the matrix for directions, scale
// the lengths of the world axes, and cell the edge of a grid cell in world units.
struct Baker {
    glm::mat4 world;
    glm::mat3 normals;
    glm::vec3 scale;
    float cell;

    std::uint32_t Vertex(gl::MeshData& mesh, glm::vec3 local, glm::vec3 normal,
                         glm::vec2 uv) const {
        mesh.positions.push_back(glm::vec3(world * glm::vec4(local, 1.0f)));
        mesh.normals.push_back(glm::normalize(normals * normal));
        mesh.uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    }
    std::uint32_t Vertex(gl::MeshData& mesh, glm::vec3 local, glm::vec3 normal) const {
        return Vertex(mesh, local, normal, BoxMapped(local, normal, scale));
    }

    // Wound so that its front faces the way its normals point, in world space, where a mirroring
    // scale has turned the local winding round.
    static void Triangle(gl::MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 pa = mesh.positions[a];
        const glm::vec3 face = glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
        // A triangle without area has no facing to check and would draw nothing, so it is left
        // out. Its vertices stay, which keeps the indices of the others right.
        if (glm::dot(face, face) <= 0.0f) return;
        const glm::vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        // The summed vertex normals stand for the side that should face out; swapping two corners
        // reverses the winding.
        if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }

    // A flat face of the unit shape, at `offset` along `normal`, spanning axes u and v, cut
    // into nu x nv quads. Grid points are worked out from whole numbers, so a point shared by two
    // faces or two pieces is the same number in both and the pieces meet without a crack.
    void Face(std::vector<std::pair<glm::ivec3, gl::MeshData>>& pieces, glm::vec3 normal,
              float offset, int u, int v, int nu, int nv) const {
        auto grid = [](int i, int n) {
            // Runs from -0.5 to 0.5: with n = 4, i = 1 gives -0.25 and i = 4 gives 0.5.
            return static_cast<float>(i) / static_cast<float>(n) - 0.5f;
        };
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j) {
                glm::vec3 corners[4];
                // The steps go round the quad, so corners 0 and 2 lie on a diagonal; the centre
                // and the two triangles below depend on that.
                const int di[4] = {0, 1, 1, 0}, dj[4] = {0, 0, 1, 1};
                for (int k = 0; k < 4; ++k) {
                    glm::vec3 p = normal * offset;
                    p[u] = grid(i + di[k], nu);
                    p[v] = grid(j + dj[k], nv);
                    corners[k] = p;
                }
                const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
                // The whole quad goes to the cell its centre falls in, even where its edges reach
                // into the next one.
                const glm::ivec3 at = CellOf(glm::vec3(world * glm::vec4(centre, 1.0f)), cell);
                auto it = std::find_if(pieces.begin(), pieces.end(),
                                       [&](const auto& piece) { return piece.first == at; });
                if (it == pieces.end()) it = pieces.insert(pieces.end(), {at, gl::MeshData{}});
                // Taken afresh for each quad, after the insertion, which may move the pieces in
                // memory.
                gl::MeshData& mesh = it->second;
                std::uint32_t index[4];
                for (int k = 0; k < 4; ++k) index[k] = Vertex(mesh, corners[k], normal);
                Triangle(mesh, index[0], index[1], index[2]);
                Triangle(mesh, index[0], index[2], index[3]);
            }
    }
};

}  // namespace

namespace {

Baker BakerFor(const glm::mat4& world, float cell) {
    const glm::vec3 scale{glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                          glm::length(glm::vec3(world[2]))};
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling;
    // Vertex brings them back to unit length.
    return {world, glm::inverseTranspose(glm::mat3(world)), scale, cell};
}

}  // namespace

// Bakes a mesh whole, as a single piece in the cell of the object's origin, however far it
// reaches. With meshUv it keeps the mesh's own uvs, otherwise it uses the box mapping.
std::vector<std::pair<glm::ivec3, gl::MeshData>> BakeMesh(const gl::MeshData& local,
                                                          const glm::mat4& world, float cell,
                                                          bool meshUv) {
    const Baker baker = BakerFor(world, cell);
    gl::MeshData mesh;
    // All vertices go in first and in their old order, so the local indices hold unchanged for the
    // triangles.
    for (std::size_t i = 0; i < local.positions.size(); ++i) {
        if (meshUv)
            baker.Vertex(mesh, local.positions[i], local.normals[i], local.uvs[i]);
        else
            baker.Vertex(mesh, local.positions[i], local.normals[i]);
    }
    for (std::size_t i = 0; i + 2 < local.indices.size(); i += 3)
        Baker::Triangle(mesh, local.indices[i], local.indices[i + 1], local.indices[i + 2]);
    std::vector<std::pair<glm::ivec3, gl::MeshData>> pieces;
    pieces.emplace_back(CellOf(glm::vec3(world[3]), cell), std::move(mesh));
    return pieces;
}

std::vector<std::pair<glm::ivec3, gl::MeshData>> BakePrimitive(gl::PrimitiveShape shape,
                                                               const glm::mat4& world, float cell,
                                                               float splitLimit, bool meshUv) {
    // A pattern laid along the primitive's own uvs keeps them: the shape is not cut.
    if (meshUv) return BakeMesh(gl::MakePrimitive(shape), world, cell, true);
    const Baker baker = BakerFor(world, cell);
    const glm::vec3 scale = baker.scale;
    // Cuts along an axis: enough for pieces no larger than a cell, unless the shape is so big
    // that its pieces would be more draws than the lamps they save are worth.
    auto cuts = [&](int axis) {
        // Written as a negation so that a scale that is not a number also gives one cut, instead
        // of reaching the cast.
        if (!(scale[axis] <= splitLimit)) return 1;
        // With a cell of 4, a length of 10 gives 3 cuts. The small subtraction keeps a length of 8
        // at 2 cuts when rounding has left it a hair above.
        return std::max(1, static_cast<int>(std::ceil(scale[axis] / cell - 1e-4f)));
    };
    std::vector<std::pair<glm::ivec3, gl::MeshData>> pieces;
    switch (shape) {
        case gl::PrimitiveShape::Box:
            for (int axis = 0; axis < 3; ++axis) {
                // The other two axes in turn: for axis 1, u is 2 and v is 0.
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                glm::vec3 normal(0.0f);
                for (float side : {1.0f, -1.0f}) {
                    normal[axis] = side;
                    baker.Face(pieces, normal, 0.5f, u, v, cuts(u), cuts(v));
                }
            }
            return pieces;
        case gl::PrimitiveShape::Plane:
            baker.Face(pieces, {0, 1, 0}, 0.0f, 0, 2, cuts(0), cuts(2));
            return pieces;
        case gl::PrimitiveShape::Quad:
            baker.Face(pieces, {0, 0, -1}, 0.0f, 0, 1, cuts(0), cuts(1));
            return pieces;
        default:
            return BakeMesh(gl::MakePrimitive(shape), world, cell, false);
    }
}

// --- Following the renderers ---------------------------------------------------------------------

std::size_t StaticBatches::CellHash::operator()(const Cell& c) const {
    // Multiplying before each mixing step makes the order count, so cells with x and y exchanged
    // do not simply cancel to the same hash.
    std::size_t h = std::hash<int>()(c.pattern);
    for (int v : {c.layer, c.at.x, c.at.y, c.at.z, c.place}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

StaticBatches::StaticBatches(MeshMaker make, MeshDropper drop)
    : make_(std::move(make)), drop_(std::move(drop)) {}

StaticBatches::~StaticBatches() {
    Clear();
}

void StaticBatches::Clear() {
    for (auto& [cell, batch] : batches_)
        if (batch.mesh.valid()) drop_(batch.mesh);
    batches_.clear();
    tracks_.clear();
    looks_.clear();
    draws_.clear();
}

// Returns true when a batch draws this renderer, so the caller must not. Call it once a frame
// before Finish: a second call would count as another steady frame.
bool StaticBatches::Take(const MeshRenderer& renderer, const glm::mat4& world) {
    const Material* material = renderer.DrawnMaterial();
    const Model* model = renderer.model.get();
    const int shape = static_cast<int>(renderer.mesh);
    const int layer = renderer.gameObject().layer();
    auto [it, added] = tracks_.try_emplace(&renderer);
    Track& t = it->second;
    const Look* look = material ? &LookOf(*material) : nullptr;
    // The surface is compared as well as the material's address, since a material can be edited in
    // place while its values are baked into the vertices.
    const bool same = !added && t.world == world && t.material == material && t.model == model &&
                      t.shape == shape && t.layer == layer &&
                      (!look || (t.surface == look->surface && t.pattern == look->pattern));
    t.seen = frame_;
    if (!same) {
        // Must come before the fields below are overwritten: Leave finds the batches to quit from
        // the track's old pattern, layer and shape.
        if (t.joined) Leave(&renderer, t);
        t.world = world;
        t.material = material;
        if (look) {
            t.surface = look->surface;
            t.pattern = look->pattern;
        }
        t.model = model;
        t.shape = shape;
        t.layer = layer;
        t.steadyFrames = 0;
    }
    // A material turned see-through (a ghost fading) is drawn far to near on its own.
    const bool opaque = material && material->blend == gl::BlendMode::Opaque;
    if (t.joined && !opaque) Leave(&renderer, t);
    // The frame of the change itself counts as the first steady one: were kSettleFrames 3, a
    // renderer last changed in frame 10 would join in frame 12.
    if (!t.joined && opaque && ++t.steadyFrames >= kSettleFrames) Join(&renderer, t);
    return t.joined;
}

const StaticBatches::Look& StaticBatches::LookOf(const Material& material) {
    Look& look = looks_[&material];
    // Converts each material at most once a frame, however many renderers share it.
    if (look.frame != frame_) {
        const gl::Material drawn = material.ToRenderer();
        look = {gl::SurfaceOf(drawn), static_cast<int>(drawn.pattern), frame_};
    }
    return look;
}

void StaticBatches::Join(const MeshRenderer* renderer, Track& track) {
    track.joined = true;
    const bool meshUv = track.material->mapping == gl::PatternMapping::MeshUv;
    track.pieces = track.model ? BakeMesh(track.model->mesh(), track.world, kCell, meshUv)
                               : BakePrimitive(static_cast<gl::PrimitiveShape>(track.shape),
                                               track.world, kCell, kSplitLimit, meshUv);
    // places runs parallel to pieces, one entry for each at the same index.
    track.places.clear();
    for (const auto& [at, mesh] : track.pieces) {
        glm::vec3 lo(INFINITY), hi(-INFINITY);
        for (const glm::vec3& p : mesh.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // A piece without vertices still has infinite bounds, so it gets a default placement and
        // the placer is not asked.
        track.places.push_back(place_ && !mesh.positions.empty() ? place_(lo, hi) : Placement{});
    }
    for (const Cell& cell : CellsOf(track)) {
        Batch& batch = batches_[cell];
        batch.members.push_back(renderer);
        batch.dirty = true;
    }
}

// Rebakes the joined renderers at once, without making them settle again, because the place is
// part of the cell that names a batch.
void StaticBatches::PlaceAgain() {
    for (auto& [renderer, track] : tracks_) {
        if (!track.joined) continue;
        Leave(renderer, track);
        Join(renderer, track);
    }
}

bool StaticBatches::Occludes(const Track& track) {
    const auto shape = static_cast<gl::PrimitiveShape>(track.shape);
    return !track.model &&
           (shape == gl::PrimitiveShape::Box || shape == gl::PrimitiveShape::Plane ||
            shape == gl::PrimitiveShape::Quad);
}

// Worked out anew on each call, not stored. Join and Leave must get the same list, so pieces,
// places, pattern and layer may not change between the two.
std::vector<StaticBatches::Cell> StaticBatches::CellsOf(const Track& track) {
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < track.pieces.size(); ++i) {
        const glm::ivec3 at = track.pieces[i].first;
        const int place = track.places[i].place;
        cells.push_back({track.pattern, track.layer, at, place});
        if (!Occludes(track)) continue;
        const Cell depth{kDepth, track.layer, DepthCell(at), place};
        // Neighbouring pieces often share a depth cell. It is listed once, because Rebuild goes
        // through all of a member's pieces and a member listed twice would be added twice.
        if (std::find(cells.begin(), cells.end(), depth) == cells.end()) cells.push_back(depth);
    }
    return cells;
}

glm::ivec3 StaticBatches::DepthCell(glm::ivec3 at) {
    // Were kDepthCells 4, cells 0 to 3 would fall in depth cell 0 and cell -1 in depth cell -1.
    return glm::ivec3(glm::floor(glm::vec3(at) / static_cast<float>(kDepthCells)));
}

void StaticBatches::Leave(const MeshRenderer* renderer, Track& track) {
    track.joined = false;
    for (const Cell& cell : CellsOf(track)) {
        Batch& batch = batches_[cell];
        std::erase(batch.members, renderer);
        batch.dirty = true;
    }
    // Only now, as CellsOf needed the pieces and places above.
    track.pieces.clear();
    track.places.clear();
}

// --- The batches ---------------------------------------------------------------------------------

void StaticBatches::Rebuild(const Cell& cell, Batch& batch) {
    const bool depth = cell.pattern == kDepth;
    gl::MeshData joined;
    batch.look = nullptr;
    batch.rooms = 0;
    for (const MeshRenderer* member : batch.members) {
        const Track& t = tracks_.at(member);
        // The last member's material stands for the whole batch: members share a pattern, and what
        // else differs travels in the surface stored with each vertex. A depth batch keeps null.
        if (!depth) batch.look = t.material;
        for (std::size_t i = 0; i < t.pieces.size(); ++i) {
            const auto& [at, piece] = t.pieces[i];
            // A member's pieces may lie in several cells; only those of this one are taken.
            if ((depth ? DepthCell(at) : at) != cell.at || t.places[i].place != cell.place)
                continue;
            if (depth && !Occludes(t)) continue;
            batch.rooms |= t.places[i].rooms;
            // Read before the vertices are appended: with 24 already joined, a piece's index 3
            // becomes 27.
            const auto base = static_cast<std::uint32_t>(joined.positions.size());
            joined.positions.insert(joined.positions.end(), piece.positions.begin(),
                                    piece.positions.end());
            joined.normals.insert(joined.normals.end(), piece.normals.begin(), piece.normals.end());
            joined.uvs.insert(joined.uvs.end(), piece.uvs.begin(), piece.uvs.end());
            if (!depth)
                joined.surfaces.insert(joined.surfaces.end(), piece.positions.size(), t.surface);
            for (std::uint32_t index : piece.indices) joined.indices.push_back(base + index);
        }
    }
    if (batch.mesh.valid()) drop_(batch.mesh);
    // With nothing to draw the handle stays invalid, and Finish leaves the batch out.
    batch.mesh = joined.indices.empty() ? gl::MeshHandle{} : make_(joined);
    batch.dirty = false;
}

const std::vector<StaticBatches::Draw>& StaticBatches::Finish() {
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        // A renderer not taken this frame may be gone already, so from here on its pointer serves
        // only as a key and is not followed.
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        if (it->second.joined) Leave(it->first, it->second);
        it = tracks_.erase(it);
    }
    draws_.clear();
    for (auto it = batches_.begin(); it != batches_.end();) {
        Batch& batch = it->second;
        if (batch.members.empty()) {
            if (batch.mesh.valid()) drop_(batch.mesh);
            it = batches_.erase(it);
            continue;
        }
        // Joining and leaving are over by now, so a batch is rebuilt at most once here, however
        // many members changed.
        if (batch.dirty) Rebuild(it->first, batch);
        if (batch.mesh.valid())
            draws_.push_back(
                {batch.mesh, batch.look, it->first.layer, it->first.place, batch.rooms});
        ++it;
    }
    // Drops materials not looked up this frame, so a new material at an old address does not find
    // a stale entry.
    std::erase_if(looks_, [this](const auto& entry) { return entry.second.frame != frame_; });
    // Comes last, since the checks above compare stamps with the frame just taken.
    ++frame_;
    return draws_;
}

}  // namespace engine
