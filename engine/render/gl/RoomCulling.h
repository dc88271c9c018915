#pragma once
// What walls hide, worked out from rooms and the openings between them. A room is a box of air
// closed on every side by walls, floor and ceiling except where an opening is (a doorway, a
// stairwell); a room may lie within another (a pantry in a kitchen), which then has it walled off.
// An opening joins the rooms it touches, and a room to the outside when it touches that one
// alone. From the camera's room, or the outside, the openings in view are followed room to room,
// each narrowing what can be seen beyond it to the part of the screen that it covers. A thing
// within a room (the smallest that holds it), or outside them all, is drawn where it overlaps a
// part of the screen through which its room is seen; a thing across a room's sides (its walls, a
// floor under two rooms) or reaching into an opening (a door in its doorway) is drawn as if there
// were no rooms. Overlapping
// on the screen is never less than being seen, so this can draw something hidden, never hide
// something seen.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::gl {

// The box from `lo` to `hi` in the space that `world` places in the world.
struct Box {
    glm::mat4 world{1.0f};
    glm::vec3 lo{0.0f};
    glm::vec3 hi{0.0f};
    friend bool operator==(const Box&, const Box&) = default;
};

// The world-space box around a box placed by `world`.
void WorldBounds(const glm::mat4& world, glm::vec3 lo, glm::vec3 hi, glm::vec3& worldLo,
                 glm::vec3& worldHi);

enum class RoomSide { Within, Outside, Across };

// The parts of the world that walls keep apart, as bits: bit 0 the outside, bit r + 1 room r.
using RoomBits = std::uint64_t;
inline constexpr RoomBits kEveryRoom = ~RoomBits{0};

// A frame's rooms and openings, with what the culling and the lighting ask of them worked out
// once, when they change: each room's inverse and size, each opening's bounds and the rooms it
// joins.
//
// What walls keep a lamp's light from: a lamp lights the room it is in (the smallest that holds
// it, or the outside), and through each opening its light reaches, the rooms that opening joins;
// one opening deep, for beyond a second its light has all but faded. A thing takes light from
// every room it touches: the smallest it lies within (or the outside), each whose walls it is
// part of, and the rooms joined by an opening it reaches into (a door in its doorway). With no
// rooms, or more than 63, every lamp lights everything.
class RoomLayout {
  public:
    static constexpr int kOutside = -1;
    // How much a thing within a room may reach into its walls, and how near to them a thing
    // outside may come, in metres: less than any wall is thick.
    static constexpr float kSlack = 0.05f;

    struct Room {
        Box box;
        glm::mat4 toRoom;
        float volume;
    };
    struct Opening {
        glm::vec3 lo, hi;
        // The rooms it joins; kOutside for the outside.
        std::vector<int> sides;
        RoomBits bits;
    };

    // Returns whether these rooms and openings differ from those it had; only then is anything
    // worked out again.
    bool Set(std::span<const Box> rooms, std::span<const Box> openings);
    const std::vector<Room>& rooms() const { return rooms_; }
    const std::vector<Opening>& openings() const { return openings_; }

    // The smallest room holding the point, or kOutside.
    int RoomAt(glm::vec3 point) const;
    // Where world-space bounds lie with respect to room r.
    RoomSide SideOf(std::size_t r, glm::vec3 lo, glm::vec3 hi) const;
    // The smallest room world-space bounds lie within (kOutside when none), whether they cross
    // any room's sides, and which.
    struct Spot {
        int within;
        bool crosses;
        RoomBits across;
    };
    Spot Locate(glm::vec3 lo, glm::vec3 hi) const;
    // Whether world-space bounds reach into an opening.
    bool InAnOpening(glm::vec3 lo, glm::vec3 hi) const;
    // A number for where world-space bounds lie among the rooms: 0 clear of them all; otherwise
    // it names the smallest room they are not clear of, and whether they are within it (odd) or
    // across its sides (even). Bounds that reach into an opening (a door in its doorway, which
    // may lie clear of every room in the thickness of the wall) are across the rooms it joins.
    int PlaceOf(glm::vec3 lo, glm::vec3 hi) const;

    // The rooms that world-space bounds touch.
    RoomBits Touched(glm::vec3 lo, glm::vec3 hi) const;
    // The rooms a lamp here, reaching this far, lights.
    RoomBits LitBy(glm::vec3 position, float range) const;

  private:
    std::vector<Box> boxes_;
    std::vector<Box> openingBoxes_;
    std::vector<Room> rooms_;
    std::vector<Opening> openings_;
    bool everywhere_ = true;
};

class RoomCulling {
  public:
    // A part of the screen, in normalised device coordinates.
    struct Rect {
        glm::vec2 lo;
        glm::vec2 hi;
    };

    // How many openings deep the rooms are followed.
    static constexpr int kMaxDepth = 8;

    // Sets the rooms up for one camera: where on its screen each room is seen. `layout` must
    // outlive the calls to MaySee that follow.
    void Begin(const RoomLayout& layout, const glm::mat4& viewProjection, glm::vec3 eye);
    // Whether a thing within these world-space bounds may be seen by that camera; `place`, if
    // not -1, says where it lies among the rooms (RoomLayout::PlaceOf), else its bounds do.
    // `through`, when given, gets the part of the screen it may be seen in: where it overlaps
    // the openings its place is seen through (the whole screen for a thing across walls), so the
    // rest of it, which walls hide, need not be drawn.
    bool MaySee(int place, glm::vec3 lo, glm::vec3 hi, Rect* through = nullptr) const;

  private:
    struct Gap {
        Rect rect;
        bool onScreen = false;
    };

    // False when the bounds are wholly behind the camera or off the screen.
    bool OnScreen(glm::vec3 lo, glm::vec3 hi, Rect& rect) const;
    std::vector<Rect>& SeenOf(int room) {
        return room == RoomLayout::kOutside ? outside_ : seen_[static_cast<std::size_t>(room)];
    }
    void Visit(int room, Rect through, int depth);

    const RoomLayout* layout_ = nullptr;
    // For each room, the parts of the screen through which it is seen.
    std::vector<std::vector<Rect>> seen_;
    std::vector<Rect> outside_;
    // Where each opening is on the screen.
    std::vector<Gap> gaps_;
    std::vector<int> starts_;
    glm::mat4 viewProjection_{1.0f};
};

}  // namespace engine::gl
