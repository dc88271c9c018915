#pragma once

namespace engine {

// The procedural shapes an Image can show; no image files. Rectangle is a plain fill.
enum class SpriteShape {
    Rectangle,
    RoundedRectangle,  // Corners of the image's radius
    Circle,            // Fills the rectangle: an ellipse if it is not square
    Ring,              // A circle's outline, the image's thickness wide
    Glow,              // Soft and round, brightest in the middle
    CrosshairDot,      // A dot with a dark halo, readable over any background
    Eyelid,            // Covers from the top, with a soft, curved lower edge
    VerticalGradient,  // The colour at the top, fading to nothing at the bottom
};

}  // namespace engine
