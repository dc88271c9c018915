#pragma once
// Rooms and the openings between them, so that what walls hide is not drawn (gl/RoomCulling.h).
// A Room is the air of a room: a box of `size` about `center` in its object's space, reaching to
// the inner faces of its walls, its floor and its ceiling, which must be closed but where an
// Opening is. An Opening is a gap in them (a doorway, a stairwell), a box reaching through the
// wall a little into the rooms on both sides; it belongs to every room it touches. Only drawing
// heeds them: scripts asking whether a renderer is seen, lookups and physics do not.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/gl/RoomCulling.h"

namespace engine {

// A box of `size` about `center` in its object's space.
class RoomBox : public Component {
  public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    gl::Box ToRenderer() const;
};

class Room final : public RoomBox {
  protected:
    void OnEnable() override;
    void OnDisable() override;
};

class Opening final : public RoomBox {
  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
