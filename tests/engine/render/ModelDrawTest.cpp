// A model drawn: one draw call for all its parts, and, with a material mapped by the mesh's uvs,
// the same picture as its parts drawn one by one as box-mapped objects.

#include "GpuTest.h"

#include "engine/core/Transform.h"
#include "engine/render/Model.h"
#include "engine/render/RenderModule.h"
#include "engine/render/gl/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace engine::gl::testing {
namespace {

struct Piece {
    glm::vec3 position, rotation, scale;
};

// A board lying turned on the floor, a post, and a plank stood on its end, all in wood.
constexpr Piece kPieces[] = {
    {{-0.6f, 0.05f, 0.2f}, {0, 30, 0}, {1.4f, 0.1f, 0.5f}},
    {{0.7f, 0.5f, 0.4f}, {0, 0, 0}, {0.25f, 1.0f, 0.25f}},
    {{0.1f, 0.6f, 0.9f}, {0, 0, 90}, {1.2f, 0.3f, 0.05f}},
};

// Read from the right: size, then turn, then move. The model has to place its parts in the same
// order, or the two pictures would differ.
glm::mat4 Placed(const Piece& p) {
    return glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(QuatFromEuler(p.rotation)) *
           glm::scale(glm::mat4(1.0f), p.scale);
}

TEST_F(GpuTest, AModelIsOneDrawCallAndLooksLikeItsPartsDrawnApart) {
    RegisterRenderTypes();
    nlohmann::json parts = nlohmann::json::array();
    for (const Piece& p : kPieces)
        parts.push_back({{"shape", "Box"},
                         {"position", {p.position.x, p.position.y, p.position.z}},
                         {"rotation", {p.rotation.x, p.rotation.y, p.rotation.z}},
                         {"scale", {p.scale.x, p.scale.y, p.scale.z}}});
    std::string error;
    const auto model = Model::FromJson({{"parts", parts}}, error);
    ASSERT_NE(model, nullptr) << error;

    Material wood;
    wood.baseColor = {0.45f, 0.3f, 0.18f, 1.0f};
    wood.pattern = SurfacePattern::WoodPlanks;
    wood.specular = 0.4f;
    // A copy, so the mapping is the only thing in which the two materials differ.
    Material alongParts = wood;
    alongParts.mapping = PatternMapping::MeshUv;

    RenderFrame frame = PlainFrame();
    frame.environment.ambient = glm::vec3(0.05f);
    frame.cameras.push_back(CameraLookingAt({1.2f, 1.6f, -1.6f}, {0, 0.4f, 0.4f}));
    Light lamp;
    lamp.position = {-0.5f, 2.0f, -0.5f};
    lamp.intensity = 4.0f;
    lamp.range = 8.0f;
    frame.lights.push_back(lamp);

    const MaterialHandle boxMapped = renderer->CreateMaterial(wood);
    // One item for each piece, hence the three draw calls expected below.
    for (const Piece& p : kPieces)
        frame.items.push_back({renderer->Primitive(PrimitiveShape::Box), boxMapped, Placed(p)});
    const Image apart = Draw(frame, 320, 180);
    EXPECT_EQ(renderer->stats().drawCalls, 3);

    // Only the items are replaced. Camera, lamp and ambient light stay, so a difference between
    // the pictures comes from the mesh or its mapping.
    frame.items.clear();
    frame.items.push_back(
        {renderer->CreateMesh(model->mesh()), renderer->CreateMaterial(alongParts), glm::mat4(1)});
    const Image together = Draw(frame, 320, 180);
    // One and not four: the count covers the latest frame alone, so it has to be read before the
    // next Draw.
    EXPECT_EQ(renderer->stats().drawCalls, 1);

    // Both pictures are saved whether or not the comparison passes.
    WritePng(apart, OutputPath("model_parts_apart.png"));
    WritePng(together, OutputPath("model_as_one.png"));
    const ImageDifference d = Compare(apart, together);
    // The mean catches a small shift over the whole picture, the maximum a strong one in a few
    // pixels, which the mean would hide.
    EXPECT_LT(d.mean, 0.5);
    EXPECT_LE(d.max, 24) << "the grain runs the same way on every part";
    // Two black pictures would pass the comparison too; this rules them out.
    EXPECT_GT(Brightness(together, 0, 0, 320, 180), 3.0) << "the wood is lit and in view";
}

}  // namespace
}  // namespace engine::gl::testing
