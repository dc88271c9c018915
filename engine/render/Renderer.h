#pragma once
// The base of everything drawn in the world. Each renderer knows its world bounds; the visibility
// system tells it, every frame, whether an enabled camera sees it, and calls OnBecameVisible and
// OnBecameInvisible on its object's components when that changes.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Renderer : public Component {
  public:
    // A sphere around what the renderer draws, in world space; false when it draws nothing.
    virtual bool WorldBounds(glm::vec3& center, float& radius) const = 0;
    bool IsVisible() const { return visible_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderScene;
    bool visible_ = false;
    // The visibility system's last answer and what it was worked out from.
    bool seen_ = false;
    bool seenBounded_ = false;
    glm::vec3 seenCenter_{0.0f};
    float seenRadius_ = 0.0f;
    int seenLayer_ = 0;
    std::uint64_t seenViewsVersion_ = 0;
};

}  // namespace engine
