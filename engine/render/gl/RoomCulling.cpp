/*
 * Sorts bounds and points among rooms, works out which rooms a lamp lights, and finds where on a
 * camera's screen each room shows. RoomLayout::Set comes first, since the other queries read the
 * inverses, volumes and opening sides it stores. RoomCulling::Begin projects the openings, then
 * Visit spreads from the eye's rooms, leaving each room a list of screen rectangles that MaySee
 * intersects with a thing's own. Those lists are sized and indexed by the layout Begin was given,
 * so after a Set that returns true, Begin must run again before MaySee.
 */
#include "engine/render/gl/RoomCulling.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

namespace engine::gl {
namespace {

// Bits 0, 1 and 2 of i pick hi over lo on x, y and z: 5 gives (hi.x, lo.y, hi.z). Indices that
// differ in one bit share an edge, which OnScreen relies on.
glm::vec3 Corner(glm::vec3 lo, glm::vec3 hi, int i) {
    return {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
}

// Nearer to the eye than this, a corner's place on the screen means nothing.
constexpr float kNearestW = 1e-3f;

bool Overlap(glm::vec3 aLo, glm::vec3 aHi, glm::vec3 bLo, glm::vec3 bHi) {
    return glm::all(glm::lessThanEqual(aLo, bHi)) && glm::all(glm::lessThanEqual(bLo, aHi));
}

bool Contains(glm::vec3 lo, glm::vec3 hi, glm::vec3 point) {
    return glm::all(glm::greaterThanEqual(point, lo)) && glm::all(glm::lessThanEqual(point, hi));
}

// The volume of the world-space box around a room, which says the smaller of two rooms.
float VolumeOf(const Box& room) {
    glm::vec3 lo, hi;
    // For a turned room this is more than its own volume: a unit cube turned 45 degrees about y
    // measures about 1.41 x 1 x 1.41 = 2.
    WorldBounds(room.world, room.lo, room.hi, lo, hi);
    const glm::vec3 extent = hi - lo;
    return extent.x * extent.y * extent.z;
}

}  // namespace

// The corners' w is dropped, so `world` must be affine. SideOf also passes a room's inverse here,
// to bring world bounds into the room's space.
void WorldBounds(const glm::mat4& world, glm::vec3 lo, glm::vec3 hi, glm::vec3& worldLo,
                 glm::vec3& worldHi) {
    // Inside-out to begin with, so the first corner sets both ends.
    worldLo = glm::vec3(INFINITY);
    worldHi = glm::vec3(-INFINITY);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p = glm::vec3(world * glm::vec4(Corner(lo, hi, i), 1.0f));
        worldLo = glm::min(worldLo, p);
        worldHi = glm::max(worldHi, p);
    }
}

// --- Rooms and openings
// ---------------------------------------------------------------------------

namespace {

// The outside, -1, is bit 0. Rooms past the 63rd have no bit; with that many, every lamp lights
// everything anyway.
RoomBits RoomBit(int room) {
    // The outside shifts by 0 and room 62 by 63; one room more would shift by the full 64 bits,
    // which is undefined.
    return room < 63 ? RoomBits{1} << (room + 1) : 0;
}

}  // namespace

bool RoomLayout::Set(std::span<const Box> rooms, std::span<const Box> openings) {
    if (std::equal(rooms.begin(), rooms.end(), boxes_.begin(), boxes_.end()) &&
        std::equal(openings.begin(), openings.end(), openingBoxes_.begin(), openingBoxes_.end()))
        return false;
    boxes_.assign(rooms.begin(), rooms.end());
    openingBoxes_.assign(openings.begin(), openings.end());
    everywhere_ = rooms.empty() || rooms.size() > 63;
    rooms_.clear();
    // Rooms are rebuilt before the openings because SideOf, called below, reads rooms_.
    for (const Box& box : rooms) rooms_.push_back({box, glm::inverse(box.world), VolumeOf(box)});
    openings_.clear();
    for (const Box& box : openings) {
        Opening& opening = openings_.emplace_back();
        WorldBounds(box.world, box.lo, box.hi, opening.lo, opening.hi);
        for (std::size_t r = 0; r < rooms_.size(); ++r)
            if (SideOf(r, opening.lo, opening.hi) != RoomSide::Outside)
                opening.sides.push_back(static_cast<int>(r));
        // An opening that touches no room keeps an empty list and no bits, so it leads nowhere,
        // yet InAnOpening still counts it.
        if (opening.sides.size() == 1) opening.sides.push_back(kOutside);
        opening.bits = 0;
        for (int side : opening.sides) opening.bits |= RoomBit(side);
    }
    return true;
}

int RoomLayout::RoomAt(glm::vec3 point) const {
    int at = kOutside;
    for (std::size_t r = 0; r < rooms_.size(); ++r) {
        const Room& room = rooms_[r];
        const glm::vec3 local = glm::vec3(room.toRoom * glm::vec4(point, 1.0f));
        if (Contains(room.box.lo, room.box.hi, local) &&
            (at == kOutside || room.volume < rooms_[static_cast<std::size_t>(at)].volume))
            at = static_cast<int>(r);
    }
    return at;
}

RoomSide RoomLayout::SideOf(std::size_t r, glm::vec3 lo, glm::vec3 hi) const {
    const Room& room = rooms_[r];
    glm::vec3 localLo, localHi;
    WorldBounds(room.toRoom, lo, hi, localLo, localHi);
    // The slack widens the room for both tests. With a room from 0 to 4 on x, bounds 3 to 4.03 can
    // be within, 4.03 to 5 are across, and 4.06 to 5 are outside.
    const glm::vec3 roomLo = room.box.lo - kSlack, roomHi = room.box.hi + kSlack;
    if (glm::all(glm::greaterThanEqual(localLo, roomLo)) &&
        glm::all(glm::lessThanEqual(localHi, roomHi)))
        return RoomSide::Within;
    if (glm::any(glm::lessThan(localHi, roomLo)) || glm::any(glm::greaterThan(localLo, roomHi)))
        return RoomSide::Outside;
    return RoomSide::Across;
}

bool RoomLayout::InAnOpening(glm::vec3 lo, glm::vec3 hi) const {
    return std::any_of(openings_.begin(), openings_.end(),
                       [&](const Opening& o) { return Overlap(lo, hi, o.lo, o.hi); });
}

int RoomLayout::PlaceOf(glm::vec3 lo, glm::vec3 hi) const {
    int place = 0;
    float smallest = INFINITY;
    for (std::size_t r = 0; r < rooms_.size(); ++r) {
        const RoomSide side = SideOf(r, lo, hi);
        if (side == RoomSide::Outside || rooms_[r].volume >= smallest) continue;
        smallest = rooms_[r].volume;
        // Room 0 gives 3 when within and 2 when across. MaySee undoes it: 3 / 2 - 1 = 0, and place
        // 0 gives -1, which is kOutside.
        place = 2 * static_cast<int>(r + 1) + (side == RoomSide::Within ? 1 : 0);
    }
    if (!InAnOpening(lo, hi)) return place;
    // Made even, so MaySee draws the thing without testing what its room is seen through.
    if (place % 2 == 1) --place;
    // Clear of every room, in the thickness of a wall: across, but of no room in particular.
    if (place == 0) place = 2 * static_cast<int>(rooms_.size() + 1);
    return place;
}

RoomLayout::Spot RoomLayout::Locate(glm::vec3 lo, glm::vec3 hi) const {
    Spot spot{kOutside, false, 0};
    for (std::size_t r = 0; r < rooms_.size(); ++r) {
        const RoomSide side = SideOf(r, lo, hi);
        if (side == RoomSide::Across) {
            // Set apart from the bits, as a room past the last bit adds nothing to `across` but is
            // still crossed.
            spot.crosses = true;
            spot.across |= RoomBit(static_cast<int>(r));
        }
        if (side == RoomSide::Within &&
            (spot.within == kOutside ||
             rooms_[r].volume < rooms_[static_cast<std::size_t>(spot.within)].volume))
            spot.within = static_cast<int>(r);
    }
    return spot;
}

RoomBits RoomLayout::Touched(glm::vec3 lo, glm::vec3 hi) const {
    if (everywhere_) return kEveryRoom;
    const Spot spot = Locate(lo, hi);
    RoomBits bits = spot.across | RoomBit(spot.within);
    for (const Opening& opening : openings_)
        if (Overlap(lo, hi, opening.lo, opening.hi)) bits |= opening.bits;
    return bits;
}

RoomBits RoomLayout::LitBy(glm::vec3 position, float range) const {
    if (everywhere_) return kEveryRoom;
    const RoomBits home = RoomBit(RoomAt(position));
    RoomBits bits = home;
    for (const Opening& opening : openings_) {
        // Tested against `home`, not the growing `bits`; otherwise light would pass on through
        // further openings, depending on their order.
        if (!(opening.bits & home)) continue;
        // The point of the opening's box nearest the lamp; a lamp inside the box is at distance 0.
        const glm::vec3 nearest = glm::clamp(position, opening.lo, opening.hi);
        if (glm::distance(nearest, position) < range) bits |= opening.bits;
    }
    return bits;
}

// --- What walls hide from a camera -------------------------------------------------------------

bool RoomCulling::OnScreen(glm::vec3 lo, glm::vec3 hi, Rect& rect) const {
    glm::vec4 clip[8];
    for (int i = 0; i < 8; ++i) clip[i] = viewProjection_ * glm::vec4(Corner(lo, hi, i), 1.0f);
    rect = {glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    bool any = false;
    const auto take = [&](const glm::vec4& c) {
        const glm::vec2 at = glm::vec2(c) / c.w;
        rect.lo = glm::min(rect.lo, at);
        rect.hi = glm::max(rect.hi, at);
        any = true;
    };
    // The part of the box before the eye: its corners there, and where its edges leave.
    for (int i = 0; i < 8; ++i) {
        if (clip[i].w > kNearestW) take(clip[i]);
        // Setting one clear bit of i walks each of the twelve edges once, from its lower-numbered
        // end.
        for (int axis = 1; axis < 8; axis <<= 1) {
            const int j = i | axis;
            if (j == i || (clip[i].w > kNearestW) == (clip[j].w > kNearestW)) continue;
            // The ends lie on different sides of kNearestW, so the divisor is not zero. For w from
            // -1 to 1, t = 1.001 / 2 = 0.5005.
            const float t = (kNearestW - clip[i].w) / (clip[j].w - clip[i].w);
            glm::vec4 c = clip[i] + (clip[j] - clip[i]) * t;
            // Pinned so that rounding in the blend cannot change the divisor that `take` uses.
            c.w = kNearestW;
            take(c);
        }
    }
    if (!any) return false;
    rect.lo = glm::max(rect.lo, glm::vec2(-1.0f));
    rect.hi = glm::min(rect.hi, glm::vec2(1.0f));
    // Bounds off the screen come out inside-out: x from 1.2 to 1.5 is clipped to lo 1.2, hi 1.
    return rect.lo.x <= rect.hi.x && rect.lo.y <= rect.hi.y;
}

void RoomCulling::Begin(const RoomLayout& layout, const glm::mat4& viewProjection, glm::vec3 eye) {
    layout_ = &layout;
    viewProjection_ = viewProjection;
    seen_.resize(layout.rooms().size());
    for (std::vector<Rect>& seen : seen_) seen.clear();
    outside_.clear();
    gaps_.resize(layout.openings().size());
    starts_.clear();
    // The smallest room that holds the eye is where it stands.
    if (const int standsIn = layout.RoomAt(eye); standsIn != RoomLayout::kOutside)
        starts_.push_back(standsIn);
    // All gaps are filled in before the first Visit, which may follow any of them. They keep their
    // values from the last camera until then.
    for (std::size_t g = 0; g < gaps_.size(); ++g) {
        const RoomLayout::Opening& opening = layout.openings()[g];
        gaps_[g].onScreen = OnScreen(opening.lo, opening.hi, gaps_[g].rect);
        // An eye in a doorway sees into every room the doorway joins.
        if (Contains(opening.lo, opening.hi, eye))
            starts_.insert(starts_.end(), opening.sides.begin(), opening.sides.end());
    }
    if (starts_.empty()) starts_.push_back(RoomLayout::kOutside);
    // A room listed twice costs nothing: its second visit finds the whole screen already in its
    // list and returns.
    for (int room : starts_) Visit(room, {glm::vec2(-1.0f), glm::vec2(1.0f)}, 0);
}

void RoomCulling::Visit(int room, Rect through, int depth) {
    std::vector<Rect>& seen = SeenOf(room);
    // Ends loops between rooms: going back through an opening gives a rectangle inside one already
    // listed. It must be a single rectangle that covers this one; several that do so together
    // don't count.
    for (const Rect& r : seen)
        if (glm::all(glm::lessThanEqual(r.lo, through.lo)) &&
            glm::all(glm::greaterThanEqual(r.hi, through.hi)))
            return;
    // Added before the depth test, so a room reached at the limit is still seen, though nothing
    // beyond it is followed.
    seen.push_back(through);
    if (depth >= kMaxDepth) return;
    for (std::size_t g = 0; g < gaps_.size(); ++g) {
        const Gap& gap = gaps_[g];
        if (!gap.onScreen) continue;
        const std::vector<int>& sides = layout_->openings()[g].sides;
        if (std::find(sides.begin(), sides.end(), room) == sides.end()) continue;
        // Narrows at each step: a gap from 0.2 to 0.6 on x, then one from 0.5 to 0.9, leaves 0.5
        // to 0.6.
        const Rect beyond{glm::max(through.lo, gap.rect.lo), glm::min(through.hi, gap.rect.hi)};
        if (beyond.lo.x > beyond.hi.x || beyond.lo.y > beyond.hi.y) continue;
        for (int side : sides)
            if (side != room) Visit(side, beyond, depth + 1);
    }
}

bool RoomCulling::MaySee(int place, glm::vec3 lo, glm::vec3 hi, Rect* through) const {
    // Set before any return, so `through` holds the whole screen when the answer is false too.
    if (through) *through = {glm::vec2(-1.0f), glm::vec2(1.0f)};
    const std::vector<RoomLayout::Room>& rooms = layout_->rooms();
    int within = RoomLayout::kOutside;
    if (place >= 0) {
        if (place > 0 && place % 2 == 0) return true;
        within = place / 2 - 1;
        // A place numbered for more rooms than there are now is drawn rather than used as an
        // index.
        if (within >= static_cast<int>(rooms.size())) return true;
    } else {
        if (layout_->InAnOpening(lo, hi)) return true;
        const RoomLayout::Spot spot = layout_->Locate(lo, hi);
        if (spot.crosses) return true;
        within = spot.within;
    }
    const std::vector<Rect>& seen =
        within == RoomLayout::kOutside ? outside_ : seen_[static_cast<std::size_t>(within)];
    if (seen.empty()) return false;
    Rect rect;
    if (!OnScreen(lo, hi, rect)) return false;
    Rect shown{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (const Rect& r : seen) {
        const Rect both{glm::max(r.lo, rect.lo), glm::min(r.hi, rect.hi)};
        if (both.lo.x > both.hi.x || both.lo.y > both.hi.y) continue;
        // One rectangle around all the overlaps, so it may take in screen between them: -0.8 to
        // -0.6 and 0.5 to 0.7 give -0.8 to 0.7.
        shown = {glm::min(shown.lo, both.lo), glm::max(shown.hi, both.hi)};
    }
    // Still inside-out when no rectangle overlapped the thing.
    if (shown.lo.x > shown.hi.x) return false;
    if (through) *through = shown;
    return true;
}

}  // namespace engine::gl
