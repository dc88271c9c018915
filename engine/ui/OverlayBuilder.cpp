/*
 * Walks the laid-out elements in order and appends their quads to the overlay, an element's image
 * before its text. Images go through AddImage, which passes rounded rectangles on to
 * AddRoundedRectangle; labels go through AddText, which asks the text engine for glyph bitmaps.
 * The atlas is handed over last, once the frame's glyphs have been requested, so that its pixels
 * and dirty area can include them.
 */
#include "engine/ui/OverlayBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Works channel by channel, alpha included, so a tint such as the disabled one can fade an image
// as well as darken it.
Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void OverlayBuilder::Build(std::span<const UiElement> elements,
                           const std::unordered_map<const Image*, Color>& tints,
                           const std::string& language, gl::Overlay& out) {
    for (const UiElement& e : elements) {
        if (e.alpha <= 0.0f) continue;
        if (e.image && e.image->enabled()) {
            // An image that is no control's target has no entry here and keeps its own colour,
            // since white multiplies by one.
            const auto tint = tints.find(e.image);
            AddImage(e, tint == tints.end() ? Color::White() : tint->second, out);
        }
        if (e.text && e.text->enabled()) AddText(e, language, out);
    }
    HandOverAtlas(out);
}

void OverlayBuilder::AddImage(const UiElement& e, Color tint, gl::Overlay& out) {
    const Image& image = *e.image;
    const Color color = image.color * tint;
    const glm::vec2 size = e.screen.size();
    // The size test is written as a negation so that a not-a-number size is turned away too.
    if (color.a <= 0.0f || !(size.x > 0.0f && size.y > 0.0f)) return;

    gl::OverlayQuad quad;
    quad.position = e.screen.min;
    quad.size = size;
    quad.color = color.vec();
    quad.opacity = e.alpha;
    quad.order = e.canvas->sortOrder;
    // uv is stored as u0, v0, u1, v1; exchanging the two v values turns the texture upside down
    // without moving the quad.
    if (image.flipVertical) std::swap(quad.uv.y, quad.uv.w);

    const float longer = std::max(size.x, size.y);
    switch (image.sprite) {
        case SpriteShape::Rectangle:
            break;
        case SpriteShape::RoundedRectangle:
            return AddRoundedRectangle(e, quad, out);
        case SpriteShape::Ring: {
            // The sprite takes its line as a fraction of the radius: a thickness of 4 units at
            // scale 2 on a 100-pixel ring gives 8 / 50 = 0.16.
            const float radius = std::min(size.x, size.y) * 0.5f;
            const float line = image.thickness * std::abs(e.placement.scale.y);
            quad.texture = sprites_.Get(SpriteShape::Ring, longer, line / radius);
            quad.fill = gl::OverlayFill::Image;
            break;
        }
        default:
            quad.texture = sprites_.Get(image.sprite, longer);
            quad.fill = gl::OverlayFill::Image;
            break;
    }
    out.quads.push_back(quad);
}

// Splits the rectangle into three plain bands and four corner squares that do not overlap, so a
// translucent colour is not blended twice. The pieces copy `base` and so keep its colour, opacity
// and order. For 200 x 100 pixels with r = 16, the middle band is 200 x 68, the other two are 168
// x 16 and the corners 16 x 16.
void OverlayBuilder::AddRoundedRectangle(const UiElement& e, const gl::OverlayQuad& base,
                                         gl::Overlay& out) {
    const glm::vec2 p0 = base.position, size = base.size, p1 = p0 + size;
    const float scale = std::min(std::abs(e.placement.scale.x), std::abs(e.placement.scale.y));
    // The cap at half of each side makes an oversized radius give a pill, or a disc on a square,
    // where the bands would otherwise get negative sizes.
    const float r = std::min({e.image->radius * scale, size.x * 0.5f, size.y * 0.5f});
    // Under half a pixel the rounding would hardly show, so one plain quad does. A not-a-number
    // radius ends up here as well.
    if (!(r >= 0.5f)) {
        out.quads.push_back(base);
        return;
    }
    const auto piece = [&](glm::vec2 at, glm::vec2 extent) {
        gl::OverlayQuad q = base;
        q.position = at;
        q.size = extent;
        return q;
    };
    // The middle band spans the full width; the bands above and below it stop at the corners.
    out.quads.push_back(piece({p0.x, p0.y + r}, {size.x, size.y - 2.0f * r}));
    out.quads.push_back(piece({p0.x + r, p0.y}, {size.x - 2.0f * r, r}));
    out.quads.push_back(piece({p0.x + r, p1.y - r}, {size.x - 2.0f * r, r}));
    // The circle is requested at the corners' full diameter, and each corner then shows one
    // quarter of it.
    const gl::TextureHandle circle = sprites_.Get(SpriteShape::Circle, 2.0f * r);
    const glm::vec2 corners[4] = {
        {p0.x, p0.y}, {p1.x - r, p0.y}, {p0.x, p1.y - r}, {p1.x - r, p1.y - r}};
    const glm::vec4 quarters[4] = {{0.0f, 0.0f, 0.5f, 0.5f},
                                   {0.5f, 0.0f, 1.0f, 0.5f},
                                   {0.0f, 0.5f, 0.5f, 1.0f},
                                   {0.5f, 0.5f, 1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        gl::OverlayQuad q = piece(corners[i], {r, r});
        q.uv = quarters[i];
        q.texture = circle;
        q.fill = gl::OverlayFill::Image;
        out.quads.push_back(q);
    }
    // Empty bands (a pill whose radius is half its height) are harmless: they cover nothing.
}

void OverlayBuilder::AddText(const UiElement& e, const std::string& language, gl::Overlay& out) {
    const Text& label = *e.text;
    const float pixelsPerUnit = std::abs(e.placement.scale.y);
    if (label.text.empty() || !(label.fontSize > 0.0f) || !(pixelsPerUnit > 0.0f) ||
        label.color.a <= 0.0f)
        return;
    // The layout is made in canvas units, exactly as PreferredHeight measures it, so the lines
    // drawn are the lines measured whatever the screen. Glyphs are rasterised at whole pixel
    // sizes: a label growing in a tween then needs a handful of sizes in the atlas, not one a
    // frame.
    const auto layout =
        text_.Layout(label.text, label.Style(language), e.rect.width(), e.rect.height());
    // The rounding is undone by stretching: at 15.4 wanted pixels the glyphs are rasterised at 15
    // and drawn about 1.027 times larger, so a growing label does not jump between sizes. The
    // horizontal stretch follows the x scale on its own.
    const float wanted = label.fontSize * pixelsPerUnit;
    const float raster = std::max(1.0f, std::round(wanted));
    const glm::vec2 stretch{label.fontSize * std::abs(e.placement.scale.x) / raster,
                            wanted / raster};
    // The layout counts y downwards from the top of the box while canvas units run upwards, hence
    // max.y here and the negated g.y below.
    const glm::vec2 boxTopLeft{e.rect.min.x, e.rect.max.y};

    gl::OverlayQuad quad;
    quad.fill = gl::OverlayFill::Glyph;
    quad.color = label.color.vec();
    quad.opacity = e.alpha;
    quad.order = e.canvas->sortOrder;
    for (const text::PositionedGlyph& g : layout->glyphs) {
        const text::AtlasGlyph* bitmap = text_.Glyph(g.face, g.glyph, raster);
        if (!bitmap || bitmap->rect.width == 0 || bitmap->rect.height == 0) continue;
        if (bitmap->page != 0) {
            // Said once per builder; otherwise it would be logged for each such glyph in every
            // frame.
            if (!warnedAboutPages_)
                LogWarning(
                    "ui: the glyph atlas has grown past its first page, which is all the overlay "
                    "can show; some glyphs are not drawn");
            warnedAboutPages_ = true;
            continue;
        }
        const glm::vec2 pen = e.placement.Apply(boxTopLeft + glm::vec2(g.x, -g.y));
        // Whole-pixel positions keep the texels of an unstretched glyph on the pixel grid, so its
        // edges stay sharp.
        quad.position = glm::round(
            pen + glm::vec2(static_cast<float>(bitmap->left), -static_cast<float>(bitmap->top)) *
                      stretch);
        quad.size = glm::vec2(bitmap->rect.width, bitmap->rect.height) * stretch;
        quad.uv = {bitmap->u0, bitmap->v0, bitmap->u1, bitmap->v1};
        out.quads.push_back(quad);
    }
}

void OverlayBuilder::HandOverAtlas(gl::Overlay& out) {
    text::GlyphAtlas& atlas = text_.Atlas();
    // With no page yet there are no pixels to point at, and the overlay's atlas is left as it was.
    if (atlas.PageCount() == 0) return;
    const int side = atlas.PageSize();
    out.atlas.width = side;
    out.atlas.height = side;
    out.atlas.pixels = {atlas.PagePixels(0), static_cast<std::size_t>(side) * side};
    out.atlas.dirty = {};
    for (const text::DirtyRegion& region : atlas.TakeDirtyRegions())
        if (region.page == 0)
            out.atlas.dirty = {region.rect.x, region.rect.y, region.rect.width, region.rect.height};
}

}  // namespace engine
