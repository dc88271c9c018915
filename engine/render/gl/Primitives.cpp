#include "engine/render/gl/Primitives.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::gl {
namespace {

// Sides round a cylinder, cone or sphere. Smooth normals hide the facets everywhere but the
// outline, and at the internal resolution a software driver draws at, sixteen make as round an
// outline as more would; every triangle costs the main thread its vertices.
constexpr int kSlices = 16;

std::uint32_t AddVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(glm::normalize(normal));
    mesh.uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

// Winds the triangle so its front faces the way its vertex normals point, which keeps every
// generator below free of winding bookkeeping. Triangles without area (at a sphere's poles) are
// left out.
void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 pa = mesh.positions[a];
    const glm::vec3 face = glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    if (glm::dot(face, face) < 1e-14f) return;
    const glm::vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void AddQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

// A flat face of the unit box: centre, and the two edge directions spanning it.
void AddFace(MeshData& mesh, glm::vec3 normal, glm::vec3 u, glm::vec3 v) {
    const glm::vec3 c = normal * 0.5f;
    const glm::vec3 h = u * 0.5f;
    const glm::vec3 k = v * 0.5f;
    const std::uint32_t a = AddVertex(mesh, c - h - k, normal, {0, 0});
    const std::uint32_t b = AddVertex(mesh, c + h - k, normal, {1, 0});
    const std::uint32_t d = AddVertex(mesh, c + h + k, normal, {1, 1});
    const std::uint32_t e = AddVertex(mesh, c - h + k, normal, {0, 1});
    AddQuad(mesh, a, b, d, e);
}

// A surface of revolution around Y: point(t) gives the radius and height of a profile point
// and normal(t) its outward normal in the (radial, up) plane, for t in [0, 1] over `rows`.
void AddRevolution(MeshData& mesh, int rows,
                   const std::function<void(float t, glm::vec2& profile, glm::vec2& normal)>& at,
                   int slices = kSlices) {
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
    float arc = 0.0f;
    glm::vec2 previous{};
    for (int r = 0; r <= rows; ++r) {
        glm::vec2 profile, normal;
        at(static_cast<float>(r) / rows, profile, normal);
        if (r > 0) arc += glm::distance(profile, previous);
        previous = profile;
        for (int s = 0; s <= slices; ++s) {
            const float angle = glm::two_pi<float>() * s / slices;
            const float ca = std::cos(angle), sa = std::sin(angle);
            // The uvs are in metres along the surface, which MeshUv patterns rely on.
            AddVertex(mesh, {profile.x * ca, profile.y, profile.x * sa},
                      {normal.x * ca, normal.y, normal.x * sa}, {angle * 0.5f, arc});
        }
    }
    const std::uint32_t stride = slices + 1;
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < slices; ++s) {
            const std::uint32_t a = first + r * stride + s;
            AddQuad(mesh, a, a + 1, a + 1 + stride, a + stride);
        }
}

void AddCap(MeshData& mesh, float y, float radius, float facing) {
    const glm::vec3 normal{0.0f, facing, 0.0f};
    const std::uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, normal, {0.0f, 0.0f});
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
    for (int s = 0; s <= kSlices; ++s) {
        const float angle = glm::two_pi<float>() * s / kSlices;
        const glm::vec2 p{radius * std::cos(angle), radius * std::sin(angle)};
        AddVertex(mesh, {p.x, y, p.y}, normal, p);
    }
    for (int s = 0; s < kSlices; ++s) AddTriangle(mesh, centre, first + s, first + s + 1);
}

MeshData MakeBox() {
    MeshData mesh;
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    AddFace(mesh, x, -z, y);
    AddFace(mesh, -x, z, y);
    AddFace(mesh, z, x, y);
    AddFace(mesh, -z, -x, y);
    AddFace(mesh, y, x, -z);
    AddFace(mesh, -y, x, z);
    return mesh;
}

MeshData MakeSphere(float radius, float halfGap, int halfRows = 8, int slices = kSlices) {
    MeshData mesh;
    // Half the rows go to each hemisphere; a capsule pulls them apart by halfGap, and the
    // repeated equator row becomes its straight band.
    AddRevolution(
        mesh, 2 * halfRows + 1,
        [&](float t, glm::vec2& profile, glm::vec2& normal) {
            const int row = static_cast<int>(std::lround(t * (2 * halfRows + 1)));
            const bool upper = row <= halfRows;
            const int ring = upper ? row : row - 1;
            const float polar = glm::pi<float>() * ring / (2 * halfRows);
            normal = {std::sin(polar), std::cos(polar)};
            profile = normal * radius + glm::vec2{0.0f, upper ? halfGap : -halfGap};
        },
        slices);
    return mesh;
}

MeshData MakeCylinder() {
    MeshData mesh;
    AddRevolution(mesh, 1, [](float t, glm::vec2& profile, glm::vec2& normal) {
        profile = {0.5f, t - 0.5f};
        normal = {1.0f, 0.0f};
    });
    AddCap(mesh, 0.5f, 0.5f, 1.0f);
    AddCap(mesh, -0.5f, 0.5f, -1.0f);
    return mesh;
}

MeshData MakeCone() {
    MeshData mesh;
    // The side normal leans up by the slope; the tip gets a ring of vertices with that normal so
    // the shading does not pinch to a point.
    const glm::vec2 slope = glm::normalize(glm::vec2{1.0f, 0.5f});
    AddRevolution(mesh, 1, [&](float t, glm::vec2& profile, glm::vec2& normal) {
        profile = {0.5f * (1.0f - t), t - 0.5f};
        normal = slope;
    });
    AddCap(mesh, -0.5f, 0.5f, -1.0f);
    return mesh;
}

MeshData MakeGown() {
    MeshData mesh;
    constexpr int kRows = 14;
    constexpr int kPoints = 7;
    constexpr int kGownSlices = kPoints * 8;
    // Down from the waist: the cloth flares as it falls, folds deepen towards the hem, and the hem
    // is torn into points that hang lower than the cloth between them.
    const auto at = [](float t, float angle) {
        const float phase = angle * kPoints / glm::two_pi<float>();
        const float lift = 0.09f * std::abs(phase - std::floor(phase) - 0.5f) * 2.0f;
        const float radius = (0.13f + 0.34f * std::pow(t, 1.5f)) *
                             (1.0f + 0.06f * t * std::sin(5.0f * angle + 1.3f));
        return glm::vec3{radius * std::cos(angle), 0.5f - t * (1.0f - lift),
                         radius * std::sin(angle)};
    };
    for (const float side : {1.0f, -1.0f}) {
        const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
        for (int r = 0; r <= kRows; ++r) {
            const float t = static_cast<float>(r) / kRows;
            for (int s = 0; s <= kGownSlices; ++s) {
                const float angle = glm::two_pi<float>() * s / kGownSlices;
                constexpr float d = 1e-3f;
                const glm::vec3 p = at(t, angle);
                const glm::vec3 along =
                    at(std::min(t + d, 1.0f), angle) - at(std::max(t - d, 0.0f), angle);
                const glm::vec3 round = at(t, angle + d) - at(t, angle - d);
                glm::vec3 normal = glm::cross(along, round);
                if (glm::dot(normal, glm::vec3{p.x, 0.0f, p.z}) < 0.0f) normal = -normal;
                // The inside sits a hair within the outside, facing in.
                const glm::vec3 q = side > 0 ? p : glm::vec3{p.x * 0.985f, p.y, p.z * 0.985f};
                AddVertex(mesh, q, normal * side, {angle * 0.5f, t});
            }
        }
        const std::uint32_t stride = kGownSlices + 1;
        for (int r = 0; r < kRows; ++r)
            for (int s = 0; s < kGownSlices; ++s) {
                const std::uint32_t a = first + r * stride + s;
                AddQuad(mesh, a, a + 1, a + 1 + stride, a + stride);
            }
    }
    return mesh;
}

MeshData MakePlane() {
    MeshData mesh;
    const glm::vec3 n{0, 1, 0};
    const std::uint32_t a = AddVertex(mesh, {-0.5f, 0, -0.5f}, n, {0, 0});
    const std::uint32_t b = AddVertex(mesh, {0.5f, 0, -0.5f}, n, {1, 0});
    const std::uint32_t c = AddVertex(mesh, {0.5f, 0, 0.5f}, n, {1, 1});
    const std::uint32_t d = AddVertex(mesh, {-0.5f, 0, 0.5f}, n, {0, 1});
    AddQuad(mesh, a, b, c, d);
    return mesh;
}

MeshData MakeQuad() {
    MeshData mesh;
    const glm::vec3 n{0, 0, -1};
    const std::uint32_t a = AddVertex(mesh, {-0.5f, -0.5f, 0}, n, {0, 0});
    const std::uint32_t b = AddVertex(mesh, {0.5f, -0.5f, 0}, n, {1, 0});
    const std::uint32_t c = AddVertex(mesh, {0.5f, 0.5f, 0}, n, {1, 1});
    const std::uint32_t d = AddVertex(mesh, {-0.5f, 0.5f, 0}, n, {0, 1});
    AddQuad(mesh, a, b, c, d);
    return mesh;
}

}  // namespace

MeshData MakePrimitive(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return MakeBox();
        case PrimitiveShape::Plane:
            return MakePlane();
        case PrimitiveShape::Cylinder:
            return MakeCylinder();
        case PrimitiveShape::Sphere:
            return MakeSphere(0.5f, 0.0f);
        case PrimitiveShape::Quad:
            return MakeQuad();
        case PrimitiveShape::Capsule:
            return MakeSphere(0.25f, 0.25f);
        case PrimitiveShape::Cone:
            return MakeCone();
        case PrimitiveShape::Gown:
            return MakeGown();
        case PrimitiveShape::Blob:
            // A tenth of a sphere's triangles: a tree's crown is made of dozens of them.
            return MakeSphere(0.5f, 0.0f, 3, 8);
    }
    return {};
}

BoundingSphere ComputeBounds(const MeshData& mesh) {
    if (mesh.positions.empty()) return {};
    glm::vec3 lo = mesh.positions.front(), hi = lo;
    for (const glm::vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f};
}

std::string CheckMeshData(const MeshData& mesh) {
    const std::size_t n = mesh.positions.size();
    if (n == 0 || mesh.indices.empty()) return "the mesh has no vertices or no triangles";
    if (mesh.normals.size() != n || mesh.uvs.size() != n)
        return fmt::format("{} positions but {} normals and {} uvs; give one of each per vertex", n,
                           mesh.normals.size(), mesh.uvs.size());
    if (!mesh.surfaces.empty() && mesh.surfaces.size() != n)
        return fmt::format("{} positions but {} surfaces; give none or one per vertex", n,
                           mesh.surfaces.size());
    if (mesh.indices.size() % 3 != 0)
        return fmt::format("{} indices is not a whole number of triangles", mesh.indices.size());
    const auto worst = std::max_element(mesh.indices.begin(), mesh.indices.end());
    if (*worst >= n)
        return fmt::format("index {} names vertex {}, but there are only {}",
                           worst - mesh.indices.begin(), *worst, n);
    for (const glm::vec3& p : mesh.positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return "a position is not a finite number";
    return {};
}

}  // namespace engine::gl
