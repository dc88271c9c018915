#pragma once
// A camera: what the player (or a scare) sees. Cameras draw in depth order; one with a higher
// depth that clears only depth draws over those before it. Its culling mask says which layers it
// sees, for drawing and for visibility alike.

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/gl/RenderFrame.h"

namespace engine {

enum class CameraClear { SolidColor, Depth, Nothing };

class Camera final : public Component {
  public:
    float fieldOfView = 60.0f;  // Vertical, degrees
    float nearClipPlane = 0.05f;
    float farClipPlane = 200.0f;
    int depth = 0;
    int cullingMask = -1;  // Bit n: layer n; all layers by default
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor{0.02f, 0.025f, 0.04f, 1.0f};
    glm::vec4 viewport{0.0f, 0.0f, 1.0f,
                       1.0f};  // x, y, width, height as fractions, from bottom left

    // The renderer's camera for a screen of this aspect ratio (width / height).
    gl::Camera ToRenderer() const;
    float Aspect(float screenAspect) const {
        return screenAspect * viewport.z / (viewport.w > 0 ? viewport.w : 1.0f);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
