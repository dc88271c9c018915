/*
 * Finds installed fonts through fontconfig, opens them with FreeType and hands them out as
 * FaceIds, which are indexes into faces_. Requests by script, code point or family end in
 * FaceForFamily or FaceCovering; these query fontconfig, and FromMatch and OpenFace turn the
 * answer into an id. Faces are added but not removed before destruction, so an id stays valid as
 * long as the collection. Lookups are cached with their failures, so a missing font is searched
 * for and logged once.
 */
#include "engine/text/FontCollection.h"

#include <array>

#include "engine/core/Log.h"

namespace engine::text {

namespace {

// Indexed by FontCollection::Standard.
constexpr std::array<const char*, 7> kStandardFamilies = {
    "Noto Sans",        "Noto Sans Arabic", "Noto Sans Thai",   "Noto Sans CJK JP",
    "Noto Sans CJK KR", "Noto Sans CJK SC", "Noto Sans CJK TC",
};

// Kana and Bopomofo count too, since all these scripts are served by the one face that HanFace
// picks.
bool IsHanOrHangul(hb_script_t script) {
    return script == HB_SCRIPT_HAN || script == HB_SCRIPT_HIRAGANA ||
           script == HB_SCRIPT_KATAKANA || script == HB_SCRIPT_BOPOMOFO ||
           script == HB_SCRIPT_HANGUL;
}

// Copies the text, because the string fontconfig returns belongs to the pattern. An empty result
// means there is no value at that index, which FromMatch uses to end its loop.
std::string PatternString(FcPattern* pattern, const char* object, int index = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(value);
}

// These are preferences for the match, not conditions: a family that has only a bold face can
// still be chosen.
void AskForRegular(FcPattern* pattern) {
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
}

}  // namespace

// After a failure freetype_ is null, which makes OpenFace return kNoFace and the destructor skip
// the shutdown call.
FontCollection::FontCollection() {
    if (FT_Init_FreeType(&freetype_) != 0) {
        LogError("text: FreeType failed to start; text will not draw");
        freetype_ = nullptr;
    }
}

FcConfig* FontCollection::Config() {
    if (configRead_) return config_;
    // Set before loading, so a failure is neither retried nor logged again; callers then get null
    // and must check for it.
    configRead_ = true;
    // A configuration of our own rather than fontconfig's process-wide one, so two text systems
    // (or a test beside the game) never share state.
    config_ = FcInitLoadConfigAndFonts();
    if (config_ == nullptr) LogError("text: fontconfig found no configuration; text will not draw");
    return config_;
}

// The order matters: faces were opened from the file blobs and the FreeType library, so they go
// before either.
FontCollection::~FontCollection() {
    faces_.clear();
    for (auto& [path, blob] : files_) hb_blob_destroy(blob);
    if (freetype_ != nullptr) FT_Done_FreeType(freetype_);
    if (config_ != nullptr) FcConfigDestroy(config_);
}

FontCollection::Standard FontCollection::HanFace(HanVariant han) {
    switch (han) {
        case HanVariant::Japanese:
            return Standard::Japanese;
        case HanVariant::Korean:
            return Standard::Korean;
        case HanVariant::TraditionalChinese:
            return Standard::TraditionalChinese;
        // Leaves the switch for the return below, which also serves a value outside the
        // enumerators.
        case HanVariant::SimplifiedChinese:
            break;
    }
    return Standard::SimplifiedChinese;
}

FaceId FontCollection::StandardFace(Standard which) {
    // Checks the number of families only; their order must be kept in step with Standard by hand.
    static_assert(kStandardFamilies.size() == static_cast<std::size_t>(Standard::Count));
    auto& slot = standard_[static_cast<std::size_t>(which)];
    // An empty slot means not looked up yet. kNoFace fills it as well, so a failed lookup is not
    // repeated.
    if (!slot) slot = FaceForFamily(kStandardFamilies[static_cast<std::size_t>(which)]);
    return *slot;
}

// Goes by script alone and does not check for glyphs, as FaceForCodepoint does. Scripts not named
// here, such as Greek and Cyrillic, get the Latin face.
FaceId FontCollection::FaceForScript(hb_script_t script, HanVariant han) {
    if (script == HB_SCRIPT_ARABIC) return StandardFace(Standard::Arabic);
    if (script == HB_SCRIPT_THAI) return StandardFace(Standard::Thai);
    if (IsHanOrHangul(script)) return StandardFace(HanFace(han));
    return StandardFace(Standard::Latin);
}

// Tries the cheapest source first: the preferred face, four standard faces, then a search of the
// installed fonts. When nothing covers the character the preferred face comes back, so the result
// can be a face without the glyph, or kNoFace if that was passed in.
FaceId FontCollection::FaceForCodepoint(char32_t codepoint, FaceId preferred, HanVariant han) {
    const auto covers = [&](FaceId id) {
        const FontFace* face = Face(id);
        return face != nullptr && face->HasGlyph(codepoint);
    };
    if (covers(preferred)) return preferred;
    for (const Standard which : {Standard::Latin, Standard::Arabic, Standard::Thai, HanFace(han)}) {
        const FaceId id = StandardFace(which);
        if (covers(id)) return id;
    }
    const FaceId any = FaceCovering(codepoint);
    return any != kNoFace ? any : preferred;
}

// kNoFace gives null because OpenFace stops adding once faces_ holds kNoFace entries, so no real
// index reaches it.
FontFace* FontCollection::Face(FaceId id) {
    return id < faces_.size() ? faces_[id].get() : nullptr;
}

const FontFace* FontCollection::Face(FaceId id) const {
    return id < faces_.size() ? faces_[id].get() : nullptr;
}

float FontCollection::BaselineRatio() {
    const FontFace* latin = Face(StandardFace(Standard::Latin));
    if (latin == nullptr) return 0.8f;
    const float extent = latin->AscentRatio() + latin->DescentRatio();
    return extent > 0.0f ? latin->AscentRatio() / extent : 0.8f;
}

FaceId FontCollection::FaceForFamily(const std::string& family) {
    if (const auto found = families_.find(family); found != families_.end()) return found->second;
    FaceId id = kNoFace;
    if (FcConfig* config = Config()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        AskForRegular(pattern);
        // fontconfig expects both substitutions, the configured rules and then the defaults,
        // before a match is asked for.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        // fontconfig returns the nearest font, not necessarily the family asked for, so FromMatch
        // compares the names. It must run before the match is destroyed.
        if (match != nullptr) {
            id = FromMatch(match, family);
            FcPatternDestroy(match);
        }
    }
    if (id == kNoFace) LogError("text: no font at all for family \"{}\"", family);
    families_.emplace(family, id);
    return id;
}

// An empty wanted name accepts whatever font was found, with no warning; FaceCovering calls it
// that way.
FaceId FontCollection::FromMatch(FcPattern* match, const std::string& wanted) {
    const std::string path = PatternString(match, FC_FILE);
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    if (path.empty()) return kNoFace;
    std::string family = PatternString(match, FC_FAMILY);
    bool exact = wanted.empty();
    // A font can carry several family names, so each is compared until one fits or the list ends.
    for (int i = 0; !exact; ++i) {
        const std::string name = PatternString(match, FC_FAMILY, i);
        if (name.empty()) break;
        exact = name == wanted;
    }
    if (exact && !wanted.empty()) {
        family = wanted;
    } else if (!exact) {
        LogWarning("text: font family \"{}\" is not installed; using \"{}\" ({})", wanted, family,
                   path);
    }
    return OpenFace(path, static_cast<unsigned>(index), family);
}

FaceId FontCollection::FaceCovering(char32_t codepoint) {
    if (const auto found = covering_.find(codepoint); found != covering_.end()) {
        return found->second;
    }
    FaceId id = kNoFace;
    if (FcConfig* config = Config()) {
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, codepoint);
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        // The pattern holds its own reference to the set, so this one can be released.
        FcCharSetDestroy(wanted);
        AskForRegular(pattern);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
        // The list is sorted by closeness and may hold fonts without the character, so coverage is
        // checked for each. A font that covers it but fails to open leaves id at kNoFace, and the
        // next one is tried.
        for (int i = 0; fonts != nullptr && i < fonts->nfont && id == kNoFace; ++i) {
            FcCharSet* charset = nullptr;
            if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
                FcCharSetHasChar(charset, codepoint)) {
                id = FromMatch(fonts->fonts[i], {});
            }
        }
        if (fonts != nullptr) FcFontSetDestroy(fonts);
    }
    if (id == kNoFace) {
        LogWarning("text: no installed font shows U+{:04X}", std::uint32_t{codepoint});
    }
    covering_.emplace(codepoint, id);
    return id;
}

FaceId FontCollection::OpenFace(const std::string& path, unsigned index,
                                const std::string& family) {
    // Two families can resolve to the same file and index; they then share one id, and the face
    // keeps the family name it was first opened with.
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i]->Path() == path && faces_[i]->Index() == index) return static_cast<FaceId>(i);
    }
    if (freetype_ == nullptr || faces_.size() >= kNoFace) return kNoFace;
    // Blobs are kept by path, so several faces of one collection file share a single blob. It
    // stays in files_ until destruction, even if opening the face fails.
    auto file = files_.find(path);
    if (file == files_.end()) {
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
        if (blob == nullptr) {
            LogError("text: cannot read font file {}", path);
            return kNoFace;
        }
        file = files_.emplace(path, blob).first;
    }
    auto face = FontFace::Open(freetype_, file->second, path, index, family);
    if (face == nullptr) return kNoFace;
    LogDebug("text: opened \"{}\" from {} (face {})", family, path, index);
    faces_.push_back(std::move(face));
    return static_cast<FaceId>(faces_.size() - 1);
}

}  // namespace engine::text
