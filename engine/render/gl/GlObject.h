#pragma once
// Owning wrappers for GL object names, so a pass that throws half-built, or a renderer that goes
// away, releases what it made. They need the context current when made and when destroyed.

#include <epoxy/gl.h>

#include <utility>

namespace engine::gl {

enum class GlKind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer };

template <GlKind Kind>
class GlObject {
  public:
    GlObject() : id_(Create()) {}
    ~GlObject() { Destroy(id_); }
    GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            Destroy(id_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;

    GLuint id() const { return id_; }

  private:
    static GLuint Create();
    static void Destroy(GLuint id);
    GLuint id_;
};

using GlBuffer = GlObject<GlKind::Buffer>;
using GlVertexArray = GlObject<GlKind::VertexArray>;
using GlTexture = GlObject<GlKind::Texture>;
using GlFramebuffer = GlObject<GlKind::Framebuffer>;
using GlRenderbuffer = GlObject<GlKind::Renderbuffer>;

}  // namespace engine::gl
