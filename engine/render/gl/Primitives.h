#pragma once
// The procedural primitives and the checks every uploaded mesh goes through. Pure CPU code, so
// the shapes can be tested without a GPU.

#include "engine/render/gl/MeshData.h"

#include <string>

namespace engine::gl {

MeshData MakePrimitive(PrimitiveShape shape);

// The smallest sphere around the bounding box of the positions (not the tightest possible
// sphere, but cheap and never too small).
BoundingSphere ComputeBounds(const MeshData& mesh);

// Returns what is wrong with a mesh, or an empty string when it can be uploaded safely: every
// index must name a vertex, or the GPU would read past the end of the vertex buffer.
std::string CheckMeshData(const MeshData& mesh);

}  // namespace engine::gl
