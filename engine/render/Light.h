#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/gl/RenderFrame.h"

namespace engine {

// A point or spot lamp at its object, pointing along the object's forward axis.
class Light final : public Component {
  public:
    gl::LightType type = gl::LightType::Point;
    Color color{1.0f, 0.78f, 0.52f, 1.0f};
    float intensity = 1.0f;
    float range = 8.0f;
    float spotAngle = 45.0f;       // Outer cone, full angle
    float innerSpotAngle = 30.0f;  // Inner cone, full angle
    int cullingMask = -1;

    gl::Light ToRenderer() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
