#pragma once
// Turns laid-out UI objects into the renderer's 2D overlay: images as coloured or textured quads
// (rounded rectangles as nine pieces, so their corners stay round at any size), labels as glyph
// quads from the text engine's atlas, and the atlas itself with what changed since the last
// frame. Needs no GL: sprite textures come from the maker given to SpriteTextures.

#include <span>
#include <string>
#include <unordered_map>

#include "engine/core/Color.h"
#include "engine/render/gl/RenderFrame.h"
#include "engine/ui/SpriteTextures.h"
#include "engine/ui/UiLayout.h"

namespace engine::text {
class TextSystem;
}

namespace engine {

class Image;
class Text;

class OverlayBuilder {
  public:
    explicit OverlayBuilder(text::TextSystem& text) : text_(text) {}

    SpriteTextures& sprites() { return sprites_; }

    // Appends the quads of the elements in their order (each quad's order is its canvas's sort
    // order) and hands over the atlas. `tints` are the controls' tints of their target images.
    void Build(std::span<const UiElement> elements,
               const std::unordered_map<const Image*, Color>& tints, const std::string& language,
               gl::Overlay& out);

  private:
    void AddImage(const UiElement& e, Color tint, gl::Overlay& out);
    void AddRoundedRectangle(const UiElement& e, const gl::OverlayQuad& base, gl::Overlay& out);
    void AddText(const UiElement& e, const std::string& language, gl::Overlay& out);
    void HandOverAtlas(gl::Overlay& out);

    text::TextSystem& text_;
    SpriteTextures sprites_;
    bool warnedAboutPages_ = false;
};

}  // namespace engine
