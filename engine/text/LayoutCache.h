#pragma once
// A bounded, least-recently-used store of finished layouts. Labels ask for their height each
// time their text changes and the renderer asks again each frame; both hit here.

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text/TextLayout.h"
#include "engine/text/TextStyle.h"

namespace engine::text {

// Everything a layout depends on. The text and language are views: the cache's own copy when
// stored, the caller's when looking up, so a hit copies no string.
struct LayoutKey {
    std::string_view text;
    std::string_view language;
    float size = 0.0f;
    float lineSpacing = 0.0f;
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    HorizontalAlign align = HorizontalAlign::Start;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wrap = true;

    // Sizes compare by their bits, so every key equals itself (a NaN width included) and an
    // entry can always be found again to be dropped.
    bool operator==(const LayoutKey& other) const;
};

struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& key) const;
};

class LayoutCache {
  public:
    // A capacity of 0 keeps nothing.
    explicit LayoutCache(std::size_t capacity) : capacity_(capacity) {}

    // Null when absent; a hit becomes the most recently used entry.
    std::shared_ptr<const TextLayout> Find(const LayoutKey& key);
    // Stores a copy of the key's strings, dropping the least recently used entry when full.
    void Insert(const LayoutKey& key, std::shared_ptr<const TextLayout> layout);
    void Clear();

    std::size_t Size() const { return entries_.size(); }
    std::size_t Capacity() const { return capacity_; }

  private:
    struct Entry {
        std::string text;
        std::string language;
        LayoutKey key;
        std::shared_ptr<const TextLayout> layout;
    };

    std::size_t capacity_;
    std::list<Entry> entries_;
    std::unordered_map<LayoutKey, std::list<Entry>::iterator, LayoutKeyHash> index_;
};

}  // namespace engine::text
