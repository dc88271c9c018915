#pragma once
// The fonts one TextSystem draws with: found through its own fontconfig configuration, opened on
// first use, and chosen per script and language with fallback for whatever a font lacks.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/FontFace.h"
#include "engine/text/Language.h"
#include "engine/text/TextLayout.h"

namespace engine::text {

class FontCollection {
  public:
    FontCollection();
    ~FontCollection();
    FontCollection(const FontCollection&) = delete;
    FontCollection& operator=(const FontCollection&) = delete;

    // The face a run of this script is set in; Han and Hangul follow the language's variant.
    FaceId FaceForScript(hb_script_t script, HanVariant han);

    // `preferred` if it has the character, otherwise the first of the standard faces that has
    // it, otherwise any installed font that has it; `preferred` when nothing does.
    FaceId FaceForCodepoint(char32_t codepoint, FaceId preferred, HanVariant han);

    FontFace* Face(FaceId id);
    const FontFace* Face(FaceId id) const;

    // Where the baseline sits in the em box, from the Latin face, so every script shares one
    // line geometry.
    float BaselineRatio();

  private:
    // The faces every language relies on, looked up once each.
    enum class Standard {
        Latin,
        Arabic,
        Thai,
        Japanese,
        Korean,
        SimplifiedChinese,
        TraditionalChinese,
        Count
    };

    static Standard HanFace(HanVariant han);
    FaceId StandardFace(Standard which);
    FaceId FaceForFamily(const std::string& family);
    FaceId FaceCovering(char32_t codepoint);
    FaceId OpenFace(const std::string& path, unsigned index, const std::string& family);
    FaceId FromMatch(FcPattern* match, const std::string& wanted);
    // Fontconfig's list of the fonts, read when a face is first looked for: a run that never
    // shapes a line (headless play) never pays for it. Null when there is none.
    FcConfig* Config();

    FcConfig* config_ = nullptr;
    bool configRead_ = false;
    FT_Library freetype_ = nullptr;
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::map<std::string, hb_blob_t*> files_;
    std::map<std::string, FaceId> families_;
    std::array<std::optional<FaceId>, static_cast<std::size_t>(Standard::Count)> standard_;
    std::unordered_map<char32_t, FaceId> covering_;
};

}  // namespace engine::text
