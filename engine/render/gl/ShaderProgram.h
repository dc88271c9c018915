#pragma once
// A linked GL program built from source parts. The version line and, for OpenGL ES, the
// precision statements go in front, so one body serves both kinds of context.

#include "engine/render/gl/GraphicsApi.h"

#include <epoxy/gl.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::gl {

class ShaderProgram {
  public:
    // Throws std::runtime_error naming the program and carrying the driver's log when a stage
    // does not compile or the program does not link.
    ShaderProgram(GraphicsApi api, std::string_view name,
                  std::initializer_list<std::string_view> vertexParts,
                  std::initializer_list<std::string_view> fragmentParts);
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&&) = delete;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint id() const { return program_; }
    // -1 when the program has no such uniform (or the compiler dropped it as unused), which GL
    // accepts and ignores on upload.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void Use() const { glUseProgram(program_); }

  private:
    GLuint program_ = 0;
};

}  // namespace engine::gl
