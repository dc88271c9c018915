/*
 * Keeps finished layouts in a list ordered by last use, with a hash index from key to list node.
 * Find and Insert move the entry they touch to the front, and a full cache drops the one at the
 * back. Index keys are views into strings owned by the list entries, so an entry must outlive its
 * index record.
 */
#include "engine/text/LayoutCache.h"

#include <bit>
#include <cstdint>
#include <functional>

namespace engine::text {

namespace {

std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

}  // namespace

bool LayoutKey::operator==(const LayoutKey& other) const {
    // The hash uses the same bits, so equal keys hash alike; 0.0 and -0.0 count as different
    // sizes.
    return text == other.text && language == other.language && Bits(size) == Bits(other.size) &&
           Bits(lineSpacing) == Bits(other.lineSpacing) && Bits(boxWidth) == Bits(other.boxWidth) &&
           Bits(boxHeight) == Bits(other.boxHeight) && align == other.align &&
           verticalAlign == other.verticalAlign && wrap == other.wrap;
}

std::size_t LayoutKeyHash::operator()(const LayoutKey& key) const {
    std::size_t hash = std::hash<std::string_view>{}(key.text);
    const auto mix = [&hash](std::size_t value) {
        hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    };
    mix(std::hash<std::string_view>{}(key.language));
    mix(Bits(key.size));
    mix(Bits(key.lineSpacing));
    mix(Bits(key.boxWidth));
    mix(Bits(key.boxHeight));
    // Packs three small fields into one number: align 1, vertical align 2 and wrap on give 8 + 4 +
    // 1 = 13.
    mix(static_cast<std::size_t>(key.align) * 8 + static_cast<std::size_t>(key.verticalAlign) * 2 +
        (key.wrap ? 1 : 0));
    return hash;
}

std::shared_ptr<const TextLayout> LayoutCache::Find(const LayoutKey& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    // Splicing relinks the node without moving it, so the iterator in the index stays valid.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->layout;
}

void LayoutCache::Insert(const LayoutKey& key, std::shared_ptr<const TextLayout> layout) {
    if (capacity_ == 0) return;
    if (const auto found = index_.find(key); found != index_.end()) {
        found->second->layout = std::move(layout);
        entries_.splice(entries_.begin(), entries_, found->second);
        return;
    }
    if (entries_.size() >= capacity_) {
        // The index goes first: its key views the strings that pop_back destroys.
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    entries_.push_front({std::string(key.text), std::string(key.language), key, std::move(layout)});
    // The views are repointed only once the entry is in its node, because a short string keeps its
    // characters inside the object and moving it would leave them dangling.
    Entry& entry = entries_.front();
    entry.key.text = entry.text;
    entry.key.language = entry.language;
    index_.emplace(entry.key, entries_.begin());
}

void LayoutCache::Clear() {
    index_.clear();
    entries_.clear();
}

}  // namespace engine::text
