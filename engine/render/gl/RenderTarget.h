#pragma once
// A framebuffer of our own: an RGBA8 colour texture and, optionally, a depth buffer, of a given
// size. Off-screen frames are drawn into one and read back; the screen effects use them for
// their intermediate images.

#include "engine/render/gl/GlObject.h"
#include "engine/render/gl/Image.h"

#include <glm/vec2.hpp>

#include <optional>

namespace engine::gl {

class RenderTarget {
  public:
    RenderTarget(int width, int height, bool withDepth = true);

    // Reallocates the buffers when the size differs (their content is lost then).
    void Resize(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    glm::ivec2 size() const { return {width_, height_}; }
    GLuint framebuffer() const { return framebuffer_.id(); }
    GLuint colorTexture() const { return color_.id(); }

    // The colour buffer as it is now, top row first.
    Image Read() const;

  private:
    void Allocate();

    int width_;
    int height_;
    GlFramebuffer framebuffer_;
    GlTexture color_;
    std::optional<GlRenderbuffer> depth_;
};

}  // namespace engine::gl
