#pragma once
// One face of one font file, opened twice over the same mapped bytes: HarfBuzz shapes with it
// in font units (so shaping is independent of size and hinting), FreeType rasterises from it.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/text/GlyphBitmap.h"

namespace engine::text {

class FontFace {
  public:
    // Returns null (after logging why) when the file cannot be read as a font.
    static std::unique_ptr<FontFace> Open(FT_Library library, hb_blob_t* fileBytes,
                                          const std::string& path, unsigned index,
                                          std::string family);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Family() const { return family_; }
    const std::string& Path() const { return path_; }
    unsigned Index() const { return index_; }

    bool HasGlyph(char32_t codepoint) const;
    hb_font_t* ShapingFont() const { return hbFont_; }
    // Pixels per font unit at a pixel size.
    float Scale(float pixelSize) const { return pixelSize / static_cast<float>(unitsPerEm_); }
    // Ascender and descender (both positive) as fractions of the em.
    float AscentRatio() const { return ascent_; }
    float DescentRatio() const { return descent_; }

    // Renders 8-bit coverage of a glyph at a pixel size; false if FreeType refuses. The bitmap
    // stays valid until the next call on this face.
    bool Rasterize(std::uint32_t glyph, float pixelSize, GlyphBitmap& out);

  private:
    FontFace() = default;

    std::string family_;
    std::string path_;
    unsigned index_ = 0;
    hb_blob_t* blob_ = nullptr;
    hb_face_t* hbFace_ = nullptr;
    hb_font_t* hbFont_ = nullptr;
    FT_Face ftFace_ = nullptr;
    unsigned unitsPerEm_ = 1000;
    float ascent_ = 0.8f;
    float descent_ = 0.2f;
    FT_F26Dot6 currentSize_ = 0;
};

}  // namespace engine::text
