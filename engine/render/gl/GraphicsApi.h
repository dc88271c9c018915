#pragma once

namespace engine::gl {

// The two contexts the renderer runs on: desktop OpenGL 3.3 core, and OpenGL ES 3.0 as phones
// have it. Every shader compiles under both.
enum class GraphicsApi { OpenGL33, OpenGLES30 };

}  // namespace engine::gl
