#pragma once
// Where lines may break and where characters (grapheme clusters) begin, from ICU. One line
// iterator per language is kept, since opening one loads rule and dictionary data.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct UBreakIterator;

namespace engine::text {

struct BreakOpportunity {
    std::uint32_t offset;
    // A break that must be taken (a vertical tab or form feed inside a paragraph).
    bool mandatory;
};

class LineBreaker {
  public:
    LineBreaker() = default;
    ~LineBreaker();
    LineBreaker(const LineBreaker&) = delete;
    LineBreaker& operator=(const LineBreaker&) = delete;

    // The positions in text[begin, end) after which a line may end, ascending, `end` last.
    // Offsets are bytes in `text`.
    void LineBreaks(std::string_view text, std::uint32_t begin, std::uint32_t end,
                    std::string_view language, std::vector<BreakOpportunity>& out);

    // The boundaries between grapheme clusters in text[begin, end), ascending, without `begin`,
    // `end` last.
    void GraphemeBoundaries(std::string_view text, std::uint32_t begin, std::uint32_t end,
                            std::vector<std::uint32_t>& out);

  private:
    UBreakIterator* LineIterator(std::string_view language);

    std::map<std::string, UBreakIterator*, std::less<>> lineIterators_;
    UBreakIterator* graphemeIterator_ = nullptr;
};

}  // namespace engine::text
