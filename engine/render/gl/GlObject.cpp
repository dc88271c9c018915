/*
 * Makes and deletes one GL object name per wrapper, the GL call being picked at compile time from
 * the kind.
 */
#include "engine/render/gl/GlObject.h"

namespace engine::gl {

template <GlKind Kind>
GLuint GlObject<Kind>::Create() {
    GLuint id = 0;
    if constexpr (Kind == GlKind::Buffer) glGenBuffers(1, &id);
    if constexpr (Kind == GlKind::VertexArray) glGenVertexArrays(1, &id);
    if constexpr (Kind == GlKind::Texture) glGenTextures(1, &id);
    if constexpr (Kind == GlKind::Framebuffer) glGenFramebuffers(1, &id);
    if constexpr (Kind == GlKind::Renderbuffer) glGenRenderbuffers(1, &id);
    return id;
}

template <GlKind Kind>
void GlObject<Kind>::Destroy(GLuint id) {
    // Zero is what a move leaves behind, so a moved-from wrapper deletes nothing.
    if (id == 0) return;
    if constexpr (Kind == GlKind::Buffer) glDeleteBuffers(1, &id);
    if constexpr (Kind == GlKind::VertexArray) glDeleteVertexArrays(1, &id);
    if constexpr (Kind == GlKind::Texture) glDeleteTextures(1, &id);
    if constexpr (Kind == GlKind::Framebuffer) glDeleteFramebuffers(1, &id);
    if constexpr (Kind == GlKind::Renderbuffer) glDeleteRenderbuffers(1, &id);
}

// The template bodies live here, so each kind needs its instantiation for users of the header to
// link; a new kind also needs a branch in Create and in Destroy.
template class GlObject<GlKind::Buffer>;
template class GlObject<GlKind::VertexArray>;
template class GlObject<GlKind::Texture>;
template class GlObject<GlKind::Framebuffer>;
template class GlObject<GlKind::Renderbuffer>;

}  // namespace engine::gl
