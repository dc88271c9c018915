/*
 * Turns a stretch of UTF-8 into runs ready for shaping, in two steps. AnalyseParagraph decodes the
 * text, keeps the byte offset of each code point and has FriBidi compute the levels.
 * ItemizeParagraph then resolves a script and a face for each code point and starts a new run
 * wherever face, script or level changes. The arrays of a Paragraph run in parallel, indexed by
 * code point, while runs are expressed in byte offsets.
 */
#include "engine/text/Itemizer.h"

#include <fribidi.h>
#include <unicode/uchar.h>

#include "engine/text/FontCollection.h"
#include "engine/text/Utf8.h"

namespace engine::text {

namespace {

// Common, inherited and unknown characters have no script to shape by, so they borrow one from
// their neighbours.
bool IsRealScript(hb_script_t script) {
    return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED &&
           script != HB_SCRIPT_UNKNOWN;
}

// Japanese mixes kana and kanji within a word; all of them shape alike and share a face, so they
// make one run rather than a HarfBuzz call at every switch.
hb_script_t MergedScript(hb_script_t script) {
    if (script == HB_SCRIPT_HIRAGANA || script == HB_SCRIPT_KATAKANA ||
        script == HB_SCRIPT_BOPOMOFO) {
        return HB_SCRIPT_HAN;
    }
    return script;
}

// Characters that belong to the one before them and must be shaped in its face: combining
// marks, joiners, variation selectors and other invisible format characters.
bool AttachesToPrevious(std::uint32_t codepoint) {
    const auto category = u_charType(static_cast<UChar32>(codepoint));
    return category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK ||
           category == U_COMBINING_SPACING_MARK ||
           u_hasBinaryProperty(static_cast<UChar32>(codepoint), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Script of every code point, with neutral ones (spaces, digits, punctuation, marks) taking
// the script of the text before them, or after them at the start.
std::vector<hb_script_t> ResolveScripts(const Paragraph& paragraph) {
    // The first pass looks up scripts and notes the first real one; the second carries the latest
    // real script forward. In "(12) абв, ok" the opening "(12) " and the later ", " become
    // Cyrillic, and "ok" Latin. Text with no real script at all becomes Latin.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    const std::size_t count = paragraph.codepoints.size();
    std::vector<hb_script_t> scripts(count, HB_SCRIPT_COMMON);
    hb_script_t first = HB_SCRIPT_INVALID;
    for (std::size_t i = 0; i < count; ++i) {
        scripts[i] = MergedScript(hb_unicode_script(unicode, paragraph.codepoints[i]));
        if (first == HB_SCRIPT_INVALID && IsRealScript(scripts[i])) first = scripts[i];
    }
    hb_script_t current = first == HB_SCRIPT_INVALID ? HB_SCRIPT_LATIN : first;
    for (auto& script : scripts) {
        if (IsRealScript(script)) {
            current = script;
        } else {
            script = current;
        }
    }
    return scripts;
}

}  // namespace

Paragraph AnalyseParagraph(std::string_view text, std::uint32_t begin, std::uint32_t end,
                           bool languageRightToLeft) {
    Paragraph paragraph;
    paragraph.begin = begin;
    paragraph.end = end;
    for (std::uint32_t at = begin; at < end;) {
        // Cutting the view at `end` keeps a truncated sequence from reading into the next
        // paragraph, while `at` stays an offset into the whole text.
        const DecodedCodepoint decoded = DecodeUtf8(text.substr(0, end), at);
        paragraph.codepoints.push_back(decoded.value);
        paragraph.offsets.push_back(at);
        at += decoded.length;
    }
    // The extra entry lets `offsets[i + 1]` close the last code point. For "aé" starting at 10 the
    // offsets are 10, 11 and 13.
    paragraph.offsets.push_back(end);

    const auto count = static_cast<FriBidiStrIndex>(paragraph.codepoints.size());
    std::vector<FriBidiCharType> types(paragraph.codepoints.size());
    std::vector<FriBidiBracketType> brackets(paragraph.codepoints.size());
    fribidi_get_bidi_types(paragraph.codepoints.data(), count, types.data());
    // Bracket types let FriBidi resolve a pair of brackets together, so both sides get a matching
    // direction.
    fribidi_get_bracket_types(paragraph.codepoints.data(), count, types.data(), brackets.data());
    FriBidiParType direction = fribidi_get_par_direction(types.data(), count);
    // ON is the neutral result: no strong letter decided the direction.
    if (direction == FRIBIDI_PAR_ON) {
        direction = languageRightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    }
    std::vector<FriBidiLevel> levels(paragraph.codepoints.size());
    // FriBidi returns the highest level plus one, so zero means failure. It may also update
    // `direction`, which is why `rightToLeft` is read only after the call.
    const bool resolved =
        count == 0 || fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count,
                                                          &direction, levels.data()) != 0;
    paragraph.rightToLeft = direction == FRIBIDI_PAR_RTL;
    paragraph.levels.assign(levels.begin(), levels.end());
    // On failure the whole paragraph gets one level, 1 or 0, so `levels` still matches
    // `codepoints` in length.
    if (!resolved) paragraph.levels.assign(levels.size(), paragraph.rightToLeft ? 1 : 0);
    return paragraph;
}

std::vector<TextRun> ItemizeParagraph(const Paragraph& paragraph, FontCollection& fonts,
                                      HanVariant han) {
    std::vector<TextRun> runs;
    const std::vector<hb_script_t> scripts = ResolveScripts(paragraph);
    for (std::size_t i = 0; i < paragraph.codepoints.size(); ++i) {
        const std::uint32_t codepoint = paragraph.codepoints[i];
        FaceId face = kNoFace;
        // Looking a mark up by itself could pick another face and split it from its base. A mark
        // that opens the paragraph has no base and takes the normal lookup.
        if (!runs.empty() && AttachesToPrevious(codepoint)) {
            face = runs.back().face;
        } else {
            face = fonts.FaceForCodepoint(codepoint, fonts.FaceForScript(scripts[i], han), han);
        }
        const std::uint8_t level = paragraph.levels[i];
        // Each run begins where the previous one ended. In a left-to-right "abc אבג" the space
        // takes the Latin script and level 0, so if one face has the first four characters the
        // runs are bytes 0 to 4 and 4 to 10.
        if (runs.empty() || runs.back().face != face || runs.back().script != scripts[i] ||
            runs.back().level != level) {
            runs.push_back(
                {paragraph.offsets[i], paragraph.offsets[i + 1], face, scripts[i], level});
        } else {
            runs.back().end = paragraph.offsets[i + 1];
        }
    }
    return runs;
}

}  // namespace engine::text
