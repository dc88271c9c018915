#include "engine/render/gl/RoomCulling.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

namespace engine::gl {
namespace {

glm::vec3 Corner(glm::vec3 lo, glm::vec3 hi, int i) {
    return {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
}

// Nearer to the eye than this, a corner's place on the screen means nothing.
constexpr float kNearestW = 1e-3f;

bool Overlap(glm::vec3 aLo, glm::vec3 aHi, glm::vec3 bLo, glm::vec3 bHi) {
    return glm::all(glm::lessThanEqual(aLo, bHi)) && glm::all(glm::lessThanEqual(bLo, aHi));
}

// The volume of the world-space box around a room, which says the smaller of two rooms.
float VolumeOf(const Box& room) {
    glm::vec3 lo, hi;
    WorldBounds(room.world, room.lo, room.hi, lo, hi);
    const glm::vec3 extent = hi - lo;
    return extent.x * extent.y * extent.z;
}

}  // namespace

void WorldBounds(const glm::mat4& world, glm::vec3 lo, glm::vec3 hi, glm::vec3& worldLo,
                 glm::vec3& worldHi) {
    worldLo = glm::vec3(INFINITY);
    worldHi = glm::vec3(-INFINITY);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p = glm::vec3(world * glm::vec4(Corner(lo, hi, i), 1.0f));
        worldLo = glm::min(worldLo, p);
        worldHi = glm::max(worldHi, p);
    }
}

RoomSide RoomCulling::SideOf(const Box& room, const glm::mat4& toRoom, glm::vec3 lo, glm::vec3 hi) {
    glm::vec3 localLo, localHi;
    WorldBounds(toRoom, lo, hi, localLo, localHi);
    const glm::vec3 roomLo = room.lo - kSlack, roomHi = room.hi + kSlack;
    if (glm::all(glm::greaterThanEqual(localLo, roomLo)) &&
        glm::all(glm::lessThanEqual(localHi, roomHi)))
        return RoomSide::Within;
    if (glm::any(glm::lessThan(localHi, roomLo)) || glm::any(glm::greaterThan(localLo, roomHi)))
        return RoomSide::Outside;
    return RoomSide::Across;
}

int RoomCulling::PlaceOf(std::span<const Box> rooms, std::span<const Box> openings, glm::vec3 lo,
                         glm::vec3 hi) {
    bool inAnOpening = false;
    for (const Box& opening : openings) {
        glm::vec3 openingLo, openingHi;
        WorldBounds(opening.world, opening.lo, opening.hi, openingLo, openingHi);
        inAnOpening = inAnOpening || Overlap(lo, hi, openingLo, openingHi);
    }
    int place = 0;
    float smallest = INFINITY;
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        const RoomSide side = SideOf(rooms[r], glm::inverse(rooms[r].world), lo, hi);
        if (side == RoomSide::Outside) continue;
        const float volume = VolumeOf(rooms[r]);
        if (volume < smallest) {
            smallest = volume;
            place = 2 * static_cast<int>(r + 1) + (side == RoomSide::Within ? 1 : 0);
        }
    }
    if (inAnOpening && place % 2 == 1) --place;
    // Clear of every room, in the thickness of a wall: across, but of no room in particular.
    if (inAnOpening && place == 0) place = 2 * static_cast<int>(rooms.size() + 1);
    return place;
}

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
        for (int axis = 1; axis < 8; axis <<= 1) {
            const int j = i | axis;
            if (j == i || (clip[i].w > kNearestW) == (clip[j].w > kNearestW)) continue;
            const float t = (kNearestW - clip[i].w) / (clip[j].w - clip[i].w);
            glm::vec4 c = clip[i] + (clip[j] - clip[i]) * t;
            c.w = kNearestW;
            take(c);
        }
    }
    if (!any) return false;
    rect.lo = glm::max(rect.lo, glm::vec2(-1.0f));
    rect.hi = glm::min(rect.hi, glm::vec2(1.0f));
    return rect.lo.x <= rect.hi.x && rect.lo.y <= rect.hi.y;
}

namespace {

bool Contains(glm::vec3 lo, glm::vec3 hi, glm::vec3 point) {
    return glm::all(glm::greaterThanEqual(point, lo)) && glm::all(glm::lessThanEqual(point, hi));
}

}  // namespace

void RoomCulling::Begin(std::span<const Box> rooms, std::span<const Box> openings,
                        const glm::mat4& viewProjection, glm::vec3 eye) {
    viewProjection_ = viewProjection;
    rooms_.resize(rooms.size());
    outside_.clear();
    // The smallest room that holds the eye is where it stands.
    int standsIn = kOutside;
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        Room& room = rooms_[r];
        room.box = rooms[r];
        room.toRoom = glm::inverse(rooms[r].world);
        room.volume = VolumeOf(room.box);
        room.seen.clear();
        const glm::vec3 local = glm::vec3(room.toRoom * glm::vec4(eye, 1.0f));
        if (Contains(room.box.lo, room.box.hi, local) &&
            (standsIn == kOutside || room.volume < rooms_[standsIn].volume))
            standsIn = static_cast<int>(r);
    }
    gaps_.resize(openings.size());
    starts_.clear();
    if (standsIn != kOutside) starts_.push_back(standsIn);
    for (std::size_t g = 0; g < openings.size(); ++g) {
        Gap& gap = gaps_[g];
        glm::vec3 lo, hi;
        WorldBounds(openings[g].world, openings[g].lo, openings[g].hi, lo, hi);
        gap.sides.clear();
        for (std::size_t r = 0; r < rooms_.size(); ++r)
            if (SideOf(rooms_[r].box, rooms_[r].toRoom, lo, hi) != RoomSide::Outside)
                gap.sides.push_back(static_cast<int>(r));
        if (gap.sides.size() == 1) gap.sides.push_back(kOutside);
        gap.lo = lo;
        gap.hi = hi;
        gap.onScreen = OnScreen(lo, hi, gap.rect);
        // An eye in a doorway sees into every room the doorway joins.
        if (Contains(lo, hi, eye))
            starts_.insert(starts_.end(), gap.sides.begin(), gap.sides.end());
    }
    if (starts_.empty()) starts_.push_back(kOutside);
    for (int room : starts_) Visit(room, {glm::vec2(-1.0f), glm::vec2(1.0f)}, 0);
}

void RoomCulling::Visit(int room, Rect through, int depth) {
    std::vector<Rect>& seen = SeenOf(room);
    for (const Rect& r : seen)
        if (glm::all(glm::lessThanEqual(r.lo, through.lo)) &&
            glm::all(glm::greaterThanEqual(r.hi, through.hi)))
            return;
    seen.push_back(through);
    if (depth >= kMaxDepth) return;
    for (const Gap& gap : gaps_) {
        if (!gap.onScreen || std::find(gap.sides.begin(), gap.sides.end(), room) == gap.sides.end())
            continue;
        const Rect beyond{glm::max(through.lo, gap.rect.lo), glm::min(through.hi, gap.rect.hi)};
        if (beyond.lo.x > beyond.hi.x || beyond.lo.y > beyond.hi.y) continue;
        for (int side : gap.sides)
            if (side != room) Visit(side, beyond, depth + 1);
    }
}

bool RoomCulling::MaySee(int place, glm::vec3 lo, glm::vec3 hi, Rect* through) const {
    if (through) *through = {glm::vec2(-1.0f), glm::vec2(1.0f)};
    int within = kOutside;
    if (place >= 0) {
        if (place > 0 && place % 2 == 0) return true;
        within = place / 2 - 1;
        if (within >= static_cast<int>(rooms_.size())) return true;
    } else {
        for (const Gap& gap : gaps_)
            if (Overlap(lo, hi, gap.lo, gap.hi)) return true;
        for (std::size_t r = 0; r < rooms_.size(); ++r) {
            const Room& room = rooms_[r];
            const RoomSide side = SideOf(room.box, room.toRoom, lo, hi);
            if (side == RoomSide::Across) return true;
            if (side == RoomSide::Within &&
                (within == kOutside || room.volume < rooms_[within].volume))
                within = static_cast<int>(r);
        }
    }
    const std::vector<Rect>& seen = within == kOutside ? outside_ : rooms_[within].seen;
    if (seen.empty()) return false;
    Rect rect;
    if (!OnScreen(lo, hi, rect)) return false;
    Rect shown{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (const Rect& r : seen) {
        const Rect both{glm::max(r.lo, rect.lo), glm::min(r.hi, rect.hi)};
        if (both.lo.x > both.hi.x || both.lo.y > both.hi.y) continue;
        shown = {glm::min(shown.lo, both.lo), glm::max(shown.hi, both.hi)};
    }
    if (shown.lo.x > shown.hi.x) return false;
    if (through) *through = shown;
    return true;
}

// --- What walls keep a lamp's light from --------------------------------------------------------

namespace {

constexpr RoomBits kOutsideBit = 1;

RoomBits RoomBit(std::size_t room) {
    return RoomBits{1} << (room + 1);
}

}  // namespace

void RoomLighting::Set(std::span<const Box> rooms, std::span<const Box> openings) {
    everywhere_ = rooms.empty() || rooms.size() > 63;
    rooms_.clear();
    gaps_.clear();
    if (everywhere_) return;
    for (const Box& box : rooms) rooms_.push_back({box, glm::inverse(box.world), VolumeOf(box)});
    for (const Box& opening : openings) {
        Gap& gap = gaps_.emplace_back();
        WorldBounds(opening.world, opening.lo, opening.hi, gap.lo, gap.hi);
        gap.sides = 0;
        int joined = 0;
        for (std::size_t r = 0; r < rooms_.size(); ++r) {
            if (RoomCulling::SideOf(rooms_[r].box, rooms_[r].toRoom, gap.lo, gap.hi) ==
                RoomSide::Outside)
                continue;
            gap.sides |= RoomBit(r);
            ++joined;
        }
        if (joined == 1) gap.sides |= kOutsideBit;
    }
}

int RoomLighting::RoomAt(glm::vec3 point) const {
    int at = -1;
    for (std::size_t r = 0; r < rooms_.size(); ++r) {
        const Room& room = rooms_[r];
        const glm::vec3 local = glm::vec3(room.toRoom * glm::vec4(point, 1.0f));
        if (Contains(room.box.lo, room.box.hi, local) &&
            (at < 0 || room.volume < rooms_[at].volume))
            at = static_cast<int>(r);
    }
    return at;
}

RoomBits RoomLighting::Touched(glm::vec3 lo, glm::vec3 hi) const {
    if (everywhere_) return kEveryRoom;
    RoomBits bits = 0;
    int within = -1;
    for (std::size_t r = 0; r < rooms_.size(); ++r) {
        const Room& room = rooms_[r];
        const RoomSide side = RoomCulling::SideOf(room.box, room.toRoom, lo, hi);
        if (side == RoomSide::Across) bits |= RoomBit(r);
        if (side == RoomSide::Within && (within < 0 || room.volume < rooms_[within].volume))
            within = static_cast<int>(r);
    }
    bits |= within < 0 ? kOutsideBit : RoomBit(static_cast<std::size_t>(within));
    for (const Gap& gap : gaps_)
        if (Overlap(lo, hi, gap.lo, gap.hi)) bits |= gap.sides;
    return bits;
}

RoomBits RoomLighting::LitBy(glm::vec3 position, float range) const {
    if (everywhere_) return kEveryRoom;
    const int at = RoomAt(position);
    const RoomBits home = at < 0 ? kOutsideBit : RoomBit(static_cast<std::size_t>(at));
    RoomBits bits = home;
    for (const Gap& gap : gaps_) {
        if (!(gap.sides & home)) continue;
        const glm::vec3 nearest = glm::clamp(position, gap.lo, gap.hi);
        if (glm::distance(nearest, position) < range) bits |= gap.sides;
    }
    return bits;
}

}  // namespace engine::gl
