/*
 * Builds a FreeType handle and a HarfBuzz handle over one shared block of font bytes, then answers
 * glyph queries from them. Open creates both and reads the metrics once; HasGlyph looks characters
 * up through HarfBuzz, while Rasterize draws through FreeType. The size last set on the FreeType
 * face is remembered between Rasterize calls.
 */
#include "engine/text/FontFace.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine::text {

std::unique_ptr<FontFace> FontFace::Open(FT_Library library, hb_blob_t* fileBytes,
                                         const std::string& path, unsigned index,
                                         std::string family) {
    // Owned from the start, so each early return below runs the destructor on whatever has been
    // created so far.
    std::unique_ptr<FontFace> face(new FontFace());
    face->family_ = std::move(family);
    face->path_ = path;
    face->index_ = index;
    // FreeType reads from this memory for as long as the face is open, so the face holds its own
    // reference.
    face->blob_ = hb_blob_reference(fileBytes);

    unsigned length = 0;
    const char* data = hb_blob_get_data(fileBytes, &length);
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data),
                           static_cast<FT_Long>(length), static_cast<FT_Long>(index),
                           &face->ftFace_) != 0) {
        LogError("text: FreeType cannot open face {} of {}", index, path);
        face->ftFace_ = nullptr;
        return nullptr;
    }
    face->hbFace_ = hb_face_create(fileBytes, index);
    face->unitsPerEm_ = hb_face_get_upem(face->hbFace_);
    // The em size is a divisor here and in Scale, so zero is refused.
    if (face->unitsPerEm_ == 0) {
        LogError("text: {} (face {}) has no em size", path, index);
        return nullptr;
    }
    // Shaping in font units keeps layouts identical at every size; the caller scales.
    face->hbFont_ = hb_font_create(face->hbFace_);
    hb_font_set_scale(face->hbFont_, static_cast<int>(face->unitsPerEm_),
                      static_cast<int>(face->unitsPerEm_));

    hb_font_extents_t extents{};
    // HarfBuzz gives the descender as negative. With an em of 1000, 880 and -120 become 0.88 and
    // 0.12; without extents the defaults in the class stay.
    if (hb_font_get_h_extents(face->hbFont_, &extents)) {
        const float em = static_cast<float>(face->unitsPerEm_);
        face->ascent_ = static_cast<float>(extents.ascender) / em;
        face->descent_ = static_cast<float>(-extents.descender) / em;
    }
    return face;
}

// The bytes go last because both handles read them. The FT_Library must still be alive here.
FontFace::~FontFace() {
    if (ftFace_ != nullptr) FT_Done_Face(ftFace_);
    hb_font_destroy(hbFont_);
    hb_face_destroy(hbFace_);
    hb_blob_destroy(blob_);
}

bool FontFace::HasGlyph(char32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(hbFont_, codepoint, &glyph) != 0;
}

bool FontFace::Rasterize(std::uint32_t glyph, float pixelSize, GlyphBitmap& out) {
    // FreeType takes 26.6 fixed point: 12.5 pixels become 800. Sizes that round to zero are
    // refused.
    const auto size = static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0f));
    if (size <= 0) return false;
    if (size != currentSize_) {
        // At 72 dpi a point is a pixel. The size is recorded only after success, so a refused one
        // is tried again.
        if (FT_Set_Char_Size(ftFace_, 0, size, 72, 72) != 0) return false;
        currentSize_ = size;
    }
    // Light hinting snaps only vertically, so the unhinted advances of the layout still hold.
    if (FT_Load_Glyph(ftFace_, glyph, FT_LOAD_TARGET_LIGHT) != 0) return false;
    if (FT_Render_Glyph(ftFace_->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = ftFace_->glyph->bitmap;
    // A glyph without rows, such as a space, passes in any pixel mode and yields an empty bitmap.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0) return false;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.pitch = bitmap.pitch;
    out.left = ftFace_->glyph->bitmap_left;
    out.top = ftFace_->glyph->bitmap_top;
    out.pixels = bitmap.buffer;
    return true;
}

}  // namespace engine::text
