/*
 * Builds a model by baking a JSON list of primitive parts into a single mesh. Each part is read
 * and checked by ReadPart, then AddCopy appends it once for each repeat, already placed, with its
 * normals and pattern coordinates. The first problem stops the build with a message naming the
 * part, and no half-built model is returned. Bounds are computed once the whole mesh is in place.
 */
#include "engine/render/Model.h"

#include <algorithm>
#include <array>
#include <optional>

#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/AssetDefinition.h"
#include "engine/render/gl/Primitives.h"

namespace engine {

namespace {

// One entry of the parts list, with the values used for keys left out. Copy n stands at position +
// step * n, counting from 0, and all copies share the rotation and scale.
struct Part {
    gl::PrimitiveShape shape = gl::PrimitiveShape::Box;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
    int copies = 1;
    glm::vec3 step{0.0f};
};

// The pattern coordinate the lit shader's box mapping gives a point of a box object: its scaled
// position seen along the normal's main axis.
glm::vec2 BoxMapped(glm::vec3 scaled, glm::vec3 normal) {
    // The point (2, 3, 4) with normal (1, 0, 0) gives (4, 3). Y must be strictly the largest to
    // win, and a tie between x and z goes to the last case.
    const glm::vec3 axis = glm::abs(normal);
    if (axis.y > std::max(axis.x, axis.z)) return {scaled.x, scaled.z};
    return axis.x > axis.z ? glm::vec2{scaled.z, scaled.y} : glm::vec2{scaled.x, scaled.y};
}

bool ReadPart(const nlohmann::json& j, const std::string& where, Part& part,
              AssetDefinitionReader& r) {
    if (!j.is_object()) {
        r.At(where);
        r.Error("a part is {\"shape\": \"Box\", \"position\": [x, y, z], ...}, not " +
                JsonKindName(j));
        return false;
    }
    // Part has a default shape, but leaving the key out is refused, so a forgotten shape does not
    // quietly become a box.
    if (!j.contains("shape")) {
        r.At(where);
        r.Error("a part needs a \"shape\": Box, Cylinder, Sphere, Cone, ...");
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        r.At(where + "." + key);
        if (key == "shape") {
            FieldCodec<gl::PrimitiveShape>::Read(part.shape, value, r);
        } else if (key == "position") {
            FieldCodec<glm::vec3>::Read(part.position, value, r);
        } else if (key == "rotation") {
            FieldCodec<glm::vec3>::Read(part.rotation, value, r);
        } else if (key == "scale") {
            // A single number sizes all three axes alike: 2 means (2, 2, 2).
            if (value.is_number())
                part.scale = glm::vec3(value.get<float>());
            else
                FieldCodec<glm::vec3>::Read(part.scale, value, r);
            // A zero would also leave AddCopy with a matrix that has no inverse for its normals.
            // Negative sizes pass and make a mirrored part.
            if (!r.failed() && (part.scale.x == 0 || part.scale.y == 0 || part.scale.z == 0))
                r.Error("a part with no size along an axis draws nothing; give it a size");
        } else if (key == "repeat") {
            FieldCodec<int>::Read(part.copies, value, r);
            // The lower limit matters to the vertex count in FromJson, where a negative number
            // would turn into a huge unsigned one.
            if (!r.failed() && (part.copies < 1 || part.copies > Model::kMaxCopies))
                r.Error(fmt::format("repeat takes 1 to {} copies, not {}", Model::kMaxCopies,
                                    part.copies));
        } else if (key == "step") {
            FieldCodec<glm::vec3>::Read(part.step, value, r);
        } else {
            r.Error("unknown key; a part takes shape, position, rotation, scale, repeat, step");
        }
        if (r.failed()) return false;
    }
    return true;
}

void AddCopy(gl::MeshData& mesh, const gl::MeshData& shape, const glm::mat4& placed,
             glm::vec3 scale, glm::vec2 uvOffset) {
    // The inverse transpose keeps normals square to their surface under uneven scaling, where the
    // plain matrix would tilt them. It does not keep their length, hence the normalize below.
    const glm::mat3 normals = glm::inverseTranspose(glm::mat3(placed));
    // Taken before vertices are added: the shape's indices count from 0 and must be shifted past
    // those already there. With 24 in the mesh, index 3 becomes 27.
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (std::size_t i = 0; i < shape.positions.size(); ++i) {
        mesh.positions.push_back(glm::vec3(placed * glm::vec4(shape.positions[i], 1.0f)));
        mesh.normals.push_back(glm::normalize(normals * shape.normals[i]));
        // Mapped from the scaled point before it is turned or moved, so the pattern keeps its size
        // on a stretched part and turns along with it.
        mesh.uvs.push_back(BoxMapped(shape.positions[i] * scale, shape.normals[i]) + uvOffset);
    }
    // A mirror turns the triangles inside out; swapping two corners turns them back.
    const bool mirrored = glm::determinant(glm::mat3(placed)) < 0.0f;
    for (std::size_t t = 0; t < shape.indices.size(); t += 3) {
        const std::uint32_t a = shape.indices[t], b = shape.indices[t + 1],
                            c = shape.indices[t + 2];
        if (mirrored)
            mesh.indices.insert(mesh.indices.end(), {first + a, first + c, first + b});
        else
            mesh.indices.insert(mesh.indices.end(), {first + a, first + b, first + c});
    }
}

}  // namespace

// Needs `error` empty on entry, because the reader shares it and ReadPart would take older text
// for a failure of its first key.
std::shared_ptr<Model> Model::FromJson(const nlohmann::json& def, std::string& error) {
    if (!def.is_object() || !def.contains("parts")) {
        error = "a model is {\"parts\": [{\"shape\": \"Box\", ...}, ...]}";
        return nullptr;
    }
    for (const auto& [key, value] : def.items())
        if (key != "parts") {
            error = key + ": unknown key; a model takes only parts";
            return nullptr;
        }
    const nlohmann::json& parts = def["parts"];
    if (!parts.is_array() || parts.empty()) {
        error = "parts: expected a list of one part or more, got " + JsonKindName(parts);
        return nullptr;
    }

    auto model = std::make_shared<Model>();
    AssetDefinitionReader r(error);
    // Each shape is generated at its first use and kept for later parts of the same model; an
    // empty slot means not made yet.
    std::array<std::optional<gl::MeshData>, gl::kPrimitiveShapeCount> shapes;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string where = fmt::format("parts[{}]", i);
        Part part;
        if (!ReadPart(parts[i], where, part, r)) return nullptr;
        auto& shape = shapes[static_cast<int>(part.shape)];
        if (!shape) shape = gl::MakePrimitive(part.shape);
        // Counts all the part's copies before one is added, so the mesh does not outgrow the
        // limit. With 1000 vertices there, a 24-vertex shape repeated 5 times is checked as 1120.
        const std::size_t vertices =
            model->mesh_.positions.size() + shape->positions.size() * part.copies;
        if (vertices > kMaxVertices) {
            error = fmt::format("{}: the model grows past {} vertices here; split it in two", where,
                                kMaxVertices);
            return nullptr;
        }
        const glm::mat4 turned = glm::mat4_cast(QuatFromEuler(part.rotation));
        for (int copy = 0; copy < part.copies; ++copy) {
            const glm::vec3 at = part.position + part.step * static_cast<float>(copy);
            // Read from right to left: scaled, turned, then moved. The step is part of the move,
            // so it runs along the model's axes whatever the part's rotation.
            const glm::mat4 placed = glm::translate(glm::mat4(1.0f), at) * turned *
                                     glm::scale(glm::mat4(1.0f), part.scale);
            // Shifts the pattern from copy to copy so that repeats do not look identical: copy 0
            // is unshifted, copy 2 is moved by (2.74, 1.22).
            AddCopy(model->mesh_, *shape, placed, part.scale,
                    glm::vec2(1.37f, 0.61f) * static_cast<float>(copy));
        }
    }
    model->bounds_ = gl::ComputeBounds(model->mesh_);
    return model;
}

}  // namespace engine
