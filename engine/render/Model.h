#pragma once
// A model: one mesh made of the renderer's primitives, each placed, turned and sized in the
// model's own space, drawn by a mesh renderer as one item with one material. A chair built of
// seven boxes as seven objects costs seven draw calls every frame it is in view, and a furnished
// room hundreds; as a model it costs one. Colliders stay with the objects: a model only draws.
//
// A definition, in the "Model" part of an "assets" section (content/assets.json, a scene's, a
// prefab's):
//
//     "chair": {"parts": [
//         {"shape": "Box", "position": [0, 0.45, 0], "scale": [0.42, 0.04, 0.42]},
//         {"shape": "Box", "position": [-0.18, 0.22, -0.18], "scale": [0.035, 0.44, 0.035],
//          "repeat": 2, "step": [0.36, 0, 0]}]}
//
// A part: "shape" (a primitive, as a mesh renderer's "mesh" names it), "position", "rotation"
// (Euler degrees, applied as an object's are), "scale" (one number or three; a negative one
// mirrors the part, which stays wound outwards), and "repeat" copies of it, each "step" further
// on. The counts are bounded (kMaxCopies a part, kMaxVertices a model), so a slip of the
// keyboard cannot fill the memory.
//
// Patterns: each vertex's uv is where a box-mapped pattern would put it on that part drawn as an
// object of its own, in metres from the part's centre along the part's own axes, and moved on
// for every copy so repeated boards do not look cut from one plank. A material with "mapping":
// "MeshUv" therefore lays its planks along each part (a door's boards upright, a shelf's along
// it); one mapped by "Box" lays its pattern across the whole model in the model's space.

#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/gl/MeshData.h"

namespace engine {

class Model {
  public:
    static constexpr int kMaxCopies = 1000;
    static constexpr std::size_t kMaxVertices = 500000;

    // Builds the mesh of a definition; null with `error` saying where and what when it is wrong.
    static std::shared_ptr<Model> FromJson(const nlohmann::json& definition, std::string& error);

    const gl::MeshData& mesh() const { return mesh_; }
    // Around the mesh, in the model's space.
    const gl::BoundingSphere& bounds() const { return bounds_; }

  private:
    gl::MeshData mesh_;
    gl::BoundingSphere bounds_;
};

}  // namespace engine
