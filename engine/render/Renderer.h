#pragma once
// The base of everything drawn in the world. Each renderer knows its world bounds. For a renderer
// whose object has a component that hears of it, the visibility system works out every frame
// whether an enabled camera sees it, and calls OnBecameVisible and OnBecameInvisible on the
// object's components when that changes; any other renderer is judged only when asked.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Renderer : public Component {
  public:
    // A sphere around what the renderer draws, in world space; false when it draws nothing.
    virtual bool WorldBounds(glm::vec3& center, float& radius) const = 0;
    // Whether an enabled camera, as the cameras stood at the end of the last frame, sees it.
    bool IsVisible() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderScene;
    // Followed every frame, as its object hears of visibility; then visible_ is the last answer.
    bool watched_ = false;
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
