// Models: meshes built of primitives in a definition, their shape, faces and pattern coordinates,
// what a wrong definition is told, and the bounds a renderer drawing one reports.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderModule.h"
#include "engine/render/gl/Primitives.h"

namespace engine::test {
namespace {

class Models : public ::testing::Test {
  protected:
    // Runs once, before the first test of the suite, so the types are registered before any
    // definition is read.
    static void SetUpTestSuite() { RegisterRenderTypes(); }

    // An error here is recorded without ending the test, and the pointer may be null, so tests
    // that read the mesh check it first. The text must be valid JSON: parse throws on a syntax
    // error before Model sees anything.
    static std::shared_ptr<Model> Make(const char* json) {
        std::string error;
        auto model = Model::FromJson(nlohmann::json::parse(json), error);
        EXPECT_EQ(error, "");
        return model;
    }
    // For definitions that are valid JSON but wrong as models: no model may come back, and the
    // message is handed on for the caller to check.
    static std::string ErrorOf(const char* json) {
        std::string error;
        EXPECT_EQ(Model::FromJson(nlohmann::json::parse(json), error), nullptr) << json;
        return error;
    }
};

// Starts inside out, so the first point sets both corners. A mesh without points leaves lo above
// hi, which no expected extent matches.
struct Extent {
    glm::vec3 lo{1e9f}, hi{-1e9f};
};

Extent ExtentOf(const gl::MeshData& mesh) {
    Extent e;
    for (const glm::vec3& p : mesh.positions) {
        e.lo = glm::min(e.lo, p);
        e.hi = glm::max(e.hi, p);
    }
    return e;
}

void ExpectNear(glm::vec3 got, glm::vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST_F(Models, PartsArePlacedTurnedSizedAndRepeatedInTheModelsSpace) {
    struct Case {
        const char* what;
        const char* json;
        glm::vec3 lo, hi;
        std::size_t vertices;
    };
    // The extents follow from centre plus or minus half the size. In the first case that is 1 ± 1,
    // 2 ± 2 and 3 ± 3, giving 0 to 2, 0 to 4 and 0 to 6. The quarter turn carries the 2 m length
    // from X to Z. Three copies have their centres at x = 0, 1 and 2, so they span -0.5 to 2.5.
    const Case cases[] = {
        {"placed and sized",
         R"({"parts": [{"shape": "Box", "position": [1, 2, 3], "scale": [2, 4, 6]}]})",
         {0, 0, 0},
         {2, 4, 6},
         24},
        {"turned a quarter about Y",
         R"({"parts": [{"shape": "Box", "rotation": [0, 90, 0], "scale": [2, 1, 1]}]})",
         {-0.5f, -0.5f, -1},
         {0.5f, 0.5f, 1},
         24},
        {"one number sizes all three",
         R"({"parts": [{"shape": "Box", "scale": 3}]})",
         {-1.5f, -1.5f, -1.5f},
         {1.5f, 1.5f, 1.5f},
         24},
        {"three copies a metre apart",
         R"({"parts": [{"shape": "Box", "repeat": 3, "step": [1, 0, 0]}]})",
         {-0.5f, -0.5f, -0.5f},
         {2.5f, 0.5f, 0.5f},
         72},
        {"two parts",
         R"({"parts": [{"shape": "Box", "position": [0, 0.5, 0], "scale": [1, 1, 1]},
                                    {"shape": "Box", "position": [0, 2, 0], "scale": [0.5, 2, 0.5]}]})",
         {-0.5f, 0, -0.5f},
         {0.5f, 3, 0.5f},
         48},
    };
    for (const Case& c : cases) {
        const auto model = Make(c.json);
        ASSERT_NE(model, nullptr) << c.what;
        const Extent e = ExtentOf(model->mesh());
        ExpectNear(e.lo, c.lo, c.what);
        ExpectNear(e.hi, c.hi, c.what);
        // A box has 24 vertices, four for each of six faces, since corners can't be shared between
        // faces with different normals. Three copies make 72.
        EXPECT_EQ(model->mesh().positions.size(), c.vertices) << c.what;
        EXPECT_EQ(gl::CheckMeshData(model->mesh()), "") << c.what;
        ExpectNear(model->bounds().center, (c.lo + c.hi) * 0.5f, c.what);
        // The sphere goes around the extent's box, so its radius is half the diagonal: for sizes
        // 2, 4 and 6 that is √56 / 2, about 3.74.
        EXPECT_NEAR(model->bounds().radius, glm::length(c.hi - c.lo) * 0.5f, 1e-4f) << c.what;
    }
}

// A negative scale on an odd number of axes mirrors a part and reverses its winding, as with the
// cylinder's single one. The cone has two, which amount to a half turn and leave the winding as it
// was. Both cases are needed, because turning triangles round at any negative scale would break
// the cone.
TEST_F(Models, EveryTriangleFacesOutwardsTurnedOrMirrored) {
    // Back faces are culled, so a triangle wound the wrong way is a hole in the model.
    const auto model = Make(R"({"parts": [
        {"shape": "Box", "rotation": [10, 35, -20], "scale": [1, 2, 0.5]},
        {"shape": "Cylinder", "position": [2, 0, 0], "scale": [-0.5, 1, 0.5]},
        {"shape": "Cone", "position": [-2, 0, 0], "rotation": [0, 0, 90], "scale": [1, -1, -1]}]})");
    ASSERT_NE(model, nullptr);
    const gl::MeshData& mesh = model->mesh();
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]];
        const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[t + 2]];
        // On curved sides the corner normals differ, so their sum stands for the triangle. Only
        // the sign of the dot product counts, so the sum needs no normalizing.
        const glm::vec3 n = mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] +
                            mesh.normals[mesh.indices[t + 2]];
        // Strictly greater, so a triangle without area fails as well.
        ASSERT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "triangle " << t / 3;
    }
    // Unequal scales change the length of a normal, so it has to be brought back to one after the
    // part is sized.
    for (const glm::vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

TEST_F(Models, UvsAreMetresAlongEachPartsOwnAxesAndMoveOnForEveryCopy) {
    // A board 2 m long stood on its end: on its faces the first pattern axis runs up the board,
    // as it would on a box object of that size turned the same way.
    const auto model = Make(R"({"parts": [{"shape": "Box", "rotation": [0, 0, 90],
        "scale": [2, 0.5, 0.1], "repeat": 2, "step": [1, 0, 0]}]})");
    ASSERT_NE(model, nullptr);
    const gl::MeshData& mesh = model->mesh();
    glm::vec2 lo{1e9f}, hi{-1e9f};
    // The first 24 vertices are the first copy, which stands at x = 0.
    for (std::size_t i = 0; i < 24; ++i) {
        // Keeps the two broad faces, which look along Z; the turn about Z leaves their normals
        // alone.
        if (std::abs(mesh.normals[i].z) < 0.99f) continue;
        // The quarter turn takes the board's own X to the model's Y, so a vertex's height equals
        // its distance along the board.
        ASSERT_NEAR(mesh.positions[i].y, mesh.uvs[i].x, 1e-4f) << "the first axis runs up";
        lo = glm::min(lo, mesh.uvs[i]);
        hi = glm::max(hi, mesh.uvs[i]);
    }
    // The coordinates are in metres from the part's centre, not 0 to 1: 2 m of length gives -1 to
    // 1, and 0.5 m of width gives -0.25 to 0.25.
    EXPECT_NEAR(lo.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hi.x, 1.0f, 1e-4f);
    EXPECT_NEAR(lo.y, -0.25f, 1e-4f);
    EXPECT_NEAR(hi.y, 0.25f, 1e-4f);
    // Vertex 24 is the same corner as vertex 0, one copy further on.
    EXPECT_NE(mesh.uvs[0], mesh.uvs[24]) << "the second copy shows another stretch of the pattern";
}

TEST_F(Models, AWrongDefinitionSaysWhereAndWhatToWrite) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The last case also tests the running total. The error names parts[1], so a thousand spheres
    // still fit within 500000 vertices and two thousand don't.
    const Case cases[] = {
        {R"([1, 2])", "a model is {\"parts\": [{\"shape\": \"Box\", ...}, ...]}"},
        {R"({"parts": []})", "parts: expected a list of one part or more, got a list"},
        {R"({"parts": [{"shape": "Box"}], "name": "x"})",
         "name: unknown key; a model takes only parts"},
        {R"({"parts": [{}]})",
         "parts[0]: a part needs a \"shape\": Box, Cylinder, Sphere, Cone, ..."},
        {R"({"parts": [{"shape": "Box"}, 7]})", "parts[1]: a part is {\"shape\": \"Box\""},
        {R"({"parts": [{"shape": "Teapot"}]})", "parts[0].shape: unknown Mesh value \"Teapot\""},
        {R"({"parts": [{"shape": "Box", "position": [1, 2]}]})", "parts[0].position: "},
        {R"({"parts": [{"shape": "Box", "scale": [1, 0, 1]}]})",
         "parts[0].scale: a part with no size along an axis draws nothing; give it a size"},
        {R"({"parts": [{"shape": "Box", "scale": "big"}]})", "parts[0].scale: "},
        {R"({"parts": [{"shape": "Box", "repeat": 0}]})",
         "parts[0].repeat: repeat takes 1 to 1000 copies, not 0"},
        {R"({"parts": [{"shape": "Box", "repeat": 2.5}]})",
         "parts[0].repeat: expected a whole number, got a number"},
        {R"({"parts": [{"shape": "Box", "colour": "red"}]})",
         "parts[0].colour: unknown key; a part takes shape, position, rotation, scale, repeat, "
         "step"},
        {R"({"parts": [{"shape": "Sphere", "repeat": 1000}, {"shape": "Sphere", "repeat": 1000}]})",
         "parts[1]: the model grows past 500000 vertices here; split it in two"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.json).rfind(c.message, 0), 0u) << ErrorOf(c.json);
}

TEST_F(Models, ARendererDrawingAModelIsBoundedByIt) {
    World world{1};
    GameObject& o = world.CreateObject("Shelf");
    o.transform().SetPosition({10, 0, 0});
    auto* r = o.AddComponent<MeshRenderer>();
    glm::vec3 center;
    float radius;
    // Center and radius hold no value until WorldBounds fills them, so the test must stop here if
    // it returns false.
    ASSERT_TRUE(r->WorldBounds(center, radius));
    // Half the diagonal of a unit cube is √3 / 2, about 0.866.
    EXPECT_NEAR(radius, 0.866f, 1e-3f) << "a unit box without a model";

    // The bounds are asked for again after each change, so a result kept from before the model was
    // set, or before the object was scaled, would fail.
    r->model =
        Make(R"({"parts": [{"shape": "Box", "position": [0, 1, 0], "scale": [2, 2, 0.4]}]})");
    ASSERT_TRUE(r->WorldBounds(center, radius));
    ExpectNear(center, {10, 1, 0}, "the model's middle, where its object stands");
    EXPECT_NEAR(radius, glm::length(glm::vec3(2, 2, 0.4f)) * 0.5f, 1e-4f);

    o.transform().SetLocalScale(glm::vec3(2));
    ASSERT_TRUE(r->WorldBounds(center, radius));
    // The object's scale also moves the model's middle away from the object's origin: (0, 1, 0)
    // doubled is (0, 2, 0), and the position adds 10 on X.
    ExpectNear(center, {10, 2, 0}, "and scaled with it");
}

}  // namespace
}  // namespace engine::test
