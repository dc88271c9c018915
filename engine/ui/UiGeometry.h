#pragma once
// Rectangles and the mapping from an object's local space to pixels, the two pieces of geometry
// every part of the UI shares.
//
// Canvas units have y up, like anchors and anchored positions as a designer writes them; target
// pixels have y down with the origin at the top left, like pointer events and the overlay.

#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Edges on the minimum side belong to the rectangle, those on the maximum side to the next
    // one, so a point on a seam between two buttons presses exactly one of them.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Maps a point of an object's local space (canvas units, y up, origin at its pivot) to pixels
// of the target. A negative scale mirrors, which is how the y axis turns over at the canvas.
struct Placement {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};

    glm::vec2 Apply(glm::vec2 p) const { return offset + scale * p; }
    Rect Apply(const Rect& r) const {
        const glm::vec2 a = Apply(r.min), b = Apply(r.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
    // This placement followed by a move to `pivot` and a scale, both in this space's units.
    Placement Then(glm::vec2 pivot, glm::vec2 localScale) const {
        return {scale * localScale, Apply(pivot)};
    }
};

}  // namespace engine
