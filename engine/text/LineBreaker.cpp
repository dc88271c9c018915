/*
 * Drives ICU break iterators over a byte range of a UTF-8 text to find where lines may end and
 * where grapheme clusters stop. Both public methods clear the caller's vector, take an iterator
 * that is opened on first use and kept, and collect the offsets EachBoundary hands them. An
 * iterator that could not be opened travels on as null, which leaves one boundary at the end of
 * the range. Each call points a kept iterator at new text, so calls on one LineBreaker must not
 * overlap.
 */
#include "engine/text/LineBreaker.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/text/Language.h"

namespace engine::text {

namespace {

// Runs `visit` over every boundary ICU reports in text[begin, end), as offsets in `text`,
// starting after `begin`. Falls back to the single boundary at `end` if ICU refuses.
template <class Visit>
void EachBoundary(UBreakIterator* iterator, std::string_view text, std::uint32_t begin,
                  std::uint32_t end, Visit visit) {
    UErrorCode status = U_ZERO_ERROR;
    UText utext = UTEXT_INITIALIZER;
    utext_openUTF8(&utext, text.data() + begin, static_cast<int64_t>(end - begin), &status);
    if (iterator != nullptr && U_SUCCESS(status)) ubrk_setUText(iterator, &utext, &status);
    bool reachedEnd = false;
    if (iterator != nullptr && U_SUCCESS(status)) {
        ubrk_first(iterator);
        for (int32_t at = ubrk_next(iterator); at != UBRK_DONE; at = ubrk_next(iterator)) {
            // ICU counts bytes from the start of the slice it was given: with `begin` 10, its
            // boundary 5 is offset 15 in `text`.
            const auto offset = begin + static_cast<std::uint32_t>(at);
            if (offset <= begin) continue;
            visit(std::min(offset, end), iterator);
            if (offset >= end) {
                reachedEnd = true;
                break;
            }
        }
    }
    // The null iterator tells the visitor that there is no rule status to read. An empty range
    // gets no boundary at all.
    if (!reachedEnd && end > begin) visit(end, nullptr);
    utext_close(&utext);
}

}  // namespace

LineBreaker::~LineBreaker() {
    for (auto& [language, iterator] : lineIterators_) ubrk_close(iterator);
    if (graphemeIterator_ != nullptr) ubrk_close(graphemeIterator_);
}

void LineBreaker::LineBreaks(std::string_view text, std::uint32_t begin, std::uint32_t end,
                             std::string_view language, std::vector<BreakOpportunity>& out) {
    out.clear();
    EachBoundary(LineIterator(language), text, begin, end,
                 [&](std::uint32_t offset, UBreakIterator* iterator) {
                     // The rule status belongs to the boundary the iterator stands on, so it is
                     // read before the loop advances. The break at `end` is never mandatory: in
                     // [0, 8) a form feed at byte 3 gives {4, true}, and the last entry is {8,
                     // false}.
                     const bool mandatory =
                         iterator != nullptr && ubrk_getRuleStatus(iterator) >= UBRK_LINE_HARD &&
                         ubrk_getRuleStatus(iterator) < UBRK_LINE_HARD_LIMIT && offset < end;
                     out.push_back({offset, mandatory});
                 });
}

void LineBreaker::GraphemeBoundaries(std::string_view text, std::uint32_t begin, std::uint32_t end,
                                     std::vector<std::uint32_t>& out) {
    out.clear();
    if (graphemeIterator_ == nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        graphemeIterator_ = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        if (U_FAILURE(status)) {
            LogError("text: ICU has no character break rules ({})", u_errorName(status));
            graphemeIterator_ = nullptr;
        }
    }
    EachBoundary(graphemeIterator_, text, begin, end,
                 [&](std::uint32_t offset, UBreakIterator*) { out.push_back(offset); });
}

UBreakIterator* LineBreaker::LineIterator(std::string_view language) {
    if (const auto found = lineIterators_.find(language); found != lineIterators_.end()) {
        return found->second;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::string locale = IcuLocale(language);
    UBreakIterator* iterator = ubrk_open(UBRK_LINE, locale.c_str(), nullptr, 0, &status);
    if (U_FAILURE(status)) {
        LogError("text: ICU has no line break rules for \"{}\" ({})", language,
                 u_errorName(status));
        iterator = nullptr;
    }
    // A null is stored too, so a language that failed is neither opened nor logged again.
    lineIterators_.emplace(std::string(language), iterator);
    return iterator;
}

}  // namespace engine::text
