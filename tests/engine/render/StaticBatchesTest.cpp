// Static meshes gathered into batches: who joins and when, what leaves at once, and geometry
// baked into world space that looks exactly like the objects drawn one by one, cut into pieces
// that meet without cracks.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatches.h"
#include "engine/render/gl/Primitives.h"

namespace engine::test {
namespace {

// Runs the batches without a GPU. The callback that makes a mesh stores its geometry in made_, the
// one that drops a mesh notes its index in dropped_, and the tests read both to see what was
// built, when and from what.
class Batching : public ::testing::Test {
  protected:
    Batching()
        : batches_(
              [this](const gl::MeshData& mesh) {
                  // Stored before the size is read, so the first mesh gets index 1 and a handle's
                  // geometry is at made_[index - 1]. made_ never shrinks, so an index is not used
                  // twice even after its mesh is dropped.
                  made_.push_back(mesh);
                  return gl::MeshHandle{static_cast<std::uint32_t>(made_.size()), 1};
              },
              [this](gl::MeshHandle mesh) { dropped_.push_back(mesh.index); }) {
        plaster_->name = "plaster";
        plaster_->pattern = gl::SurfacePattern::Plaster;
        wood_->name = "wood";
        wood_->pattern = gl::SurfacePattern::WoodPlanks;
    }

    // The material is shared, not copied: changing it later changes every renderer added with it.
    // The returned renderer lets a test move it or swap its mesh.
    MeshRenderer& Add(const std::string& name, glm::vec3 at, glm::vec3 size,
                      const std::shared_ptr<Material>& material) {
        GameObject& o = world_.CreateObject(name);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(size);
        auto* r = o.AddComponent<MeshRenderer>();
        r->material = material;
        return *r;
    }

    // One frame drawn: every renderer offered, the batches finished. What each renderer was
    // left to draw on its own.
    std::vector<std::string> Frame() {
        // Renderers that are not drawn are neither offered nor listed, so an empty result means
        // that every drawn one was taken into a batch. Finish comes after all the offers, and
        // draws_ then holds this frame's batches until the next call.
        std::vector<std::string> alone;
        for (MeshRenderer* r : world_.FindAll<MeshRenderer>())
            if (r->Drawn() && !batches_.Take(*r, r->transform().localToWorld()))
                alone.push_back(r->gameObject().name());
        draws_ = batches_.Finish();
        std::sort(alone.begin(), alone.end());
        return alone;
    }
    // The last of these frames is the one in which things unchanged throughout join, so the
    // Frame() that tests call afterwards sees the steady state.
    void Settle() {
        for (int i = 0; i < StaticBatches::kSettleFrames; ++i) Frame();
    }
    // The materials of this frame's batch draws, sorted; "depth" for a cell's depth.
    std::vector<std::string> Batched() const {
        std::vector<std::string> names;
        for (const auto& d : draws_) names.push_back(d.material ? d.material->name : "depth");
        std::sort(names.begin(), names.end());
        return names;
    }

    World world_{1};
    std::vector<gl::MeshData> made_;
    std::vector<std::uint32_t> dropped_;
    // Declared after made_ and dropped_, so it is destroyed before them and its callbacks cannot
    // reach a vector that is already gone.
    StaticBatches batches_;
    std::vector<StaticBatches::Draw> draws_;
    std::shared_ptr<Material> plaster_ = std::make_shared<Material>();
    std::shared_ptr<Material> wood_ = std::make_shared<Material>();
};

using Names = std::vector<std::string>;

TEST_F(Batching, WhatKeepsStillJoinsOneDrawPerPatternAndCell) {
    Add("Table", {1, 0.4f, 1}, {1.2f, 0.05f, 0.8f}, wood_);
    Add("Chair", {2, 0.2f, 1}, {0.4f, 0.4f, 0.4f}, wood_);
    Add("Wall", {2, 1.5f, 3}, {3, 3, 0.2f}, plaster_);
    // Seventy metres off: another cell, for the depth too.
    Add("Shed wall", {74, 1.5f, 3}, {3, 3, 0.2f}, plaster_);
    // Counting from one leaves the last settling frame to the check below: with a settle count of
    // 3, two frames pass here with all four drawn alone, and the third must take them all.
    for (int i = 1; i < StaticBatches::kSettleFrames; ++i)
        ASSERT_EQ(Frame().size(), 4u) << "frame " << i << ": nothing has settled yet";
    EXPECT_EQ(Frame(), Names{});
    // The near cell gives wood, plaster and depth, the shed's cell plaster and depth: five draws,
    // and so five meshes made.
    EXPECT_EQ(Batched(), (Names{"depth", "depth", "plaster", "plaster", "wood"}));
    ASSERT_EQ(made_.size(), 5u);
    std::vector<std::size_t> corners;
    for (const gl::MeshData& mesh : made_) corners.push_back(mesh.positions.size());
    std::sort(corners.begin(), corners.end());
    // A box has 24 vertices, four for each of its six faces, so that each face has its own
    // normals. Two boxes make 48 and three make 72.
    EXPECT_EQ(corners, (std::vector<std::size_t>{24, 24, 24, 48, 72}))
        << "the shed's wall and its depth, the house's wall, its table and chair, and the depth "
           "of all three";
    // Steady, nothing is remade.
    Frame();
    EXPECT_EQ(made_.size(), 5u);
}

// A blue cupboard against a white wall, both plaster: one draw whose vertices carry each one's
// own colour; the cupboard repainted leaves the batch and comes back in its new colour.
TEST_F(Batching, ThingsOfOnePatternShareADrawAndKeepTheirOwnColours) {
    auto paint = std::make_shared<Material>();
    paint->name = "blue paint";
    paint->pattern = gl::SurfacePattern::Plaster;
    paint->color = Color{0.2f, 0.3f, 0.8f, 1.0f};
    paint->specular = 0.6f;
    Add("Wall", {2, 1.5f, 3}, {3, 3, 0.2f}, plaster_);
    Add("Cupboard", {2, 1, 2.5f}, {1, 2, 0.5f}, paint);
    Settle();
    ASSERT_EQ(Frame(), Names{});
    ASSERT_EQ(draws_.size(), 2u) << "the plaster and the depth";
    // Reads draws_ and made_ afresh at each call, so it follows the batch when it is remade. The
    // set folds the equal vertices together: two boxes with 48 vertices leave two entries, one for
    // each material.
    const auto surfaces = [&] {
        const auto lit = std::find_if(draws_.begin(), draws_.end(),
                                      [](const auto& d) { return d.material != nullptr; });
        std::set<std::tuple<float, float, float, float>> seen;
        for (const gl::VertexSurface& v : made_[lit->mesh.index - 1].surfaces)
            seen.insert({v.baseColor.x, v.baseColor.z, v.shine.x, v.shine.z});
        return seen;
    };
    // Goes through the renderer's own conversion, so the floats can be compared exactly with those
    // baked into the vertices.
    const auto of = [](const Material& m) {
        const gl::VertexSurface v = gl::SurfaceOf(m.ToRenderer());
        return std::tuple{v.baseColor.x, v.baseColor.z, v.shine.x, v.shine.z};
    };
    EXPECT_EQ(surfaces(), (std::set{of(*plaster_), of(*paint)}));

    // Nothing tells the batches about the new colour: they have to notice it themselves when the
    // renderer is next offered.
    paint->color = Color{0.8f, 0.1f, 0.1f, 1.0f};
    EXPECT_EQ(Frame(), Names{"Cupboard"}) << "repainted, it is drawn on its own at once";
    Settle();
    EXPECT_EQ(Frame(), Names{});
    EXPECT_EQ(surfaces(), (std::set{of(*plaster_), of(*paint)}));
}

TEST_F(Batching, ARendererThatMovesIsDrawnOnItsOwnAtOnceAndRejoinsOnceStill) {
    Add("Table", {1, 0.4f, 1}, {1.2f, 0.05f, 0.8f}, wood_);
    MeshRenderer& door = Add("Door", {2, 1, 1}, {0.9f, 2, 0.05f}, wood_);
    Settle();
    ASSERT_EQ(Frame(), Names{});
    // These two meshes have indices 1 and 2, the ones expected among the dropped below.
    ASSERT_EQ(made_.size(), 2u) << "the wood and the depth";

    door.transform().SetPosition({2.1f, 1, 1});
    EXPECT_EQ(Frame(), Names{"Door"});
    // Sorted because the order in which the two are dropped does not matter.
    std::sort(dropped_.begin(), dropped_.end());
    EXPECT_EQ(dropped_, (std::vector<std::uint32_t>{1, 2})) << "both are remade without the door";
    // Wood and depth are both remade from the table alone, so whichever came last has 24 vertices;
    // with the door back, both have 48.
    EXPECT_EQ(made_.back().positions.size(), 24u) << "the table's box alone";
    Settle();
    EXPECT_EQ(Frame(), Names{});
    EXPECT_EQ(made_.back().positions.size(), 48u);
}

TEST_F(Batching, OnlyBoxesPlanesAndQuadsGoIntoTheDepth) {
    Add("Table", {1, 0.4f, 1}, {1.2f, 0.05f, 0.8f}, wood_);
    Add("Bowl", {1, 0.5f, 1}, {0.2f, 0.1f, 0.2f}, wood_).mesh = gl::PrimitiveShape::Sphere;
    // A cell of its own holding nothing flat: no depth at all there.
    Add("Well", {74, 0.5f, 3}, {1.5f, 1, 1.5f}, plaster_).mesh = gl::PrimitiveShape::Cylinder;
    Settle();
    ASSERT_EQ(Frame(), Names{});
    // The bowl joins the wood draw but adds nothing to the depth, and the well's cell has a
    // plaster draw without one. Three draws come from two cells.
    EXPECT_EQ(Batched(), (Names{"depth", "plaster", "wood"}));
    const auto depth = std::find_if(draws_.begin(), draws_.end(),
                                    [](const auto& d) { return d.material == nullptr; });
    // Stops the test here when there is no depth draw, since the next line would otherwise follow
    // an end iterator.
    ASSERT_NE(depth, draws_.end());
    EXPECT_EQ(made_[depth->mesh.index - 1].positions.size(), 24u) << "the table's box alone";
}

TEST_F(Batching, SeeThroughMaterialsAndRenderersNotDrawnLeave) {
    MeshRenderer& ghost = Add("Ghost", {1, 1, 1}, {0.5f, 1.7f, 0.5f}, plaster_);
    Add("Table", {1, 0.4f, 2}, {1.2f, 0.05f, 0.8f}, wood_);
    Settle();
    ASSERT_EQ(Frame(), Names{});

    // A ghost fading: her material is blended now, and blended surfaces draw far to near.
    plaster_->blend = gl::BlendMode::Alpha;
    EXPECT_EQ(Frame(), Names{"Ghost"});
    Settle();
    EXPECT_EQ(Frame(), Names{"Ghost"}) << "blended, it never joins";
    EXPECT_EQ(Batched(), (Names{"depth", "wood"}));

    // She is switched off before the plaster turns opaque again; still active, she could settle
    // back into the plaster batch beside the rug.
    ghost.gameObject().SetActive(false);
    plaster_->blend = gl::BlendMode::Opaque;
    Frame();
    Add("Rug", {1.5f, 0.01f, 2}, {2, 0.01f, 3}, plaster_);
    Settle();
    EXPECT_EQ(Frame(), Names{});
    EXPECT_EQ(Batched(), (Names{"depth", "plaster", "wood"}));
    // The last mesh made may be the plaster with the rug alone, 24 vertices, or the depth with rug
    // and table, 48. Either way it must hold whole boxes.
    EXPECT_EQ(made_.back().positions.size() % 24, 0u);
}

// --- Baking --------------------------------------------------------------------------------------

glm::mat4 Placed(glm::vec3 at, float yaw, glm::vec3 size) {
    // Read from the right: the size is applied first, along the object's own axes, then the turn
    // about Y in degrees, then the move. Scaling after the turn would skew the box.
    return glm::scale(
        glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yaw), glm::vec3(0, 1, 0)),
        size);
}

TEST(BakePrimitive, ALongWallIsCutAlongTheGridAndItsPiecesMeetExactly) {
    const glm::mat4 world = Placed({3, 1.6f, -7}, 30.0f, {13, 3.2f, 0.3f});
    const auto pieces = BakePrimitive(gl::PrimitiveShape::Box, world, 4.0f, 40.0f, false);
    ASSERT_GT(pieces.size(), 1u);
    using Point = std::tuple<float, float, float>;
    // One map for all the pieces, so that an edge along a cut is counted from both sides of it.
    // The keys are exact floats: corners that differ in the last bit become different edges.
    std::map<std::pair<Point, Point>, int> edges;
    float area = 0.0f;
    for (const auto& [cell, mesh] : pieces)
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const glm::vec3 a = mesh.positions[mesh.indices[i]];
            const glm::vec3 b = mesh.positions[mesh.indices[i + 1]];
            const glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
            const glm::vec3 face = glm::cross(b - a, c - a);
            // The cross product's length is twice the triangle's area, hence the half.
            area += glm::length(face) * 0.5f;
            // Front faces outwards: away from the wall's centre.
            EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - glm::vec3(3, 1.6f, -7)), 0.0f);
            const Point corner[3] = {{a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}};
            // Two neighbouring triangles run along their common edge in opposite directions;
            // putting the smaller corner first gives both the same key. minmax returns references,
            // which is fine because corner outlives the statement.
            for (int k = 0; k < 3; ++k) ++edges[std::minmax(corner[k], corner[(k + 1) % 3])];
        }
    // Three pairs of faces: 2 * (41.6 + 3.9 + 0.96) = 92.92 square metres. Overlapping pieces
    // would give more, gaps less.
    const float expected = 2.0f * (13 * 3.2f + 13 * 0.3f + 3.2f * 0.3f);
    EXPECT_NEAR(area, expected, expected * 1e-4f) << "the pieces cover the box, once";
    // A closed surface without cracks: every edge, bit for bit, borders exactly two triangles.
    // A corner that only nearly met its neighbour, or one lying along a neighbour's longer edge,
    // would leave an edge with one.
    for (const auto& [edge, uses] : edges) EXPECT_EQ(uses, 2);
}

TEST(BakePrimitive, UvsAreThePatternCoordinatesOfTheObjectDrawnOnItsOwn) {
    // A mirrored box: the winding turns round, the pattern must not.
    const glm::vec3 size{-2.0f, 1.0f, 0.5f};
    const glm::mat4 world = Placed({2, 2, 2}, 90.0f, size);
    const auto pieces = BakePrimitive(gl::PrimitiveShape::Box, world, 4.0f, 40.0f, false);
    ASSERT_EQ(pieces.size(), 1u);
    const gl::MeshData& mesh = pieces.front().second;
    const glm::mat4 toLocal = glm::inverse(world);
    // The pattern is measured in metres along the object's own axes, without the mirror's sign: a
    // corner at local x 0.5 lies at 0.5 * 2 = 1, not at -1.
    const glm::vec3 scale = glm::abs(size);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 local = glm::vec3(toLocal * glm::vec4(mesh.positions[i], 1.0f));
        const glm::vec3 p = local * scale;
        // Normals go into world space by the inverse transpose, so the plain transpose brings them
        // back to the object's axes, apart from their length. Only the largest component is
        // wanted, and abs treats opposite faces alike.
        const glm::vec3 axis =
            glm::abs(glm::vec3(glm::transpose(glm::mat3(world)) * mesh.normals[i]));
        // Faces along Y take x and z, those along X take z and y, the rest x and y. A top corner
        // at p = (1, 0.5, 0.25) expects (1, 0.25).
        const glm::vec2 expected = axis.y > std::max(axis.x, axis.z) ? glm::vec2(p.x, p.z)
                                   : axis.x > axis.z                 ? glm::vec2(p.z, p.y)
                                                                     : glm::vec2(p.x, p.y);
        EXPECT_NEAR(mesh.uvs[i].x, expected.x, 1e-4f) << i;
        EXPECT_NEAR(mesh.uvs[i].y, expected.y, 1e-4f) << i;
    }
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[i]];
        const glm::vec3 face = glm::cross(mesh.positions[mesh.indices[i + 1]] - a,
                                          mesh.positions[mesh.indices[i + 2]] - a);
        // The negative x size reverses the order of a triangle's corners, so its cross product
        // agrees with the stored normal only if the bake turned the winding back. One corner's
        // normal is enough, as a box's faces are flat.
        EXPECT_GT(glm::dot(face, mesh.normals[mesh.indices[i]]), 0.0f) << "triangle " << i / 3;
    }
}

}  // namespace
}  // namespace engine::test
