#pragma once
// The brightness setting of the pause menu, with its calibration picture: two grey marks on
// black, drawn through the same tone curve and exposure as the scene, one as dark as the darkest
// corners a player needs to make out and one a little lighter. Set right, the first can barely
// be seen and the second clearly. The value multiplies the scene's exposure (RenderSettings); it
// is saved under "brightness" the moment it changes and applied again when an episode starts.

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Brightness : public engine::Component {
  public:
    static constexpr float kLowest = 0.5f;
    static constexpr float kHighest = 2.5f;
    static constexpr float kDefault = 1.0f;
    // The marks' scene light (linear): a shadow on the verge of black, and one a player sees.
    static constexpr float kDimMark = 0.004f;
    static constexpr float kClearMark = 0.02f;

    engine::Ref<engine::Slider> slider{"slider"};
    engine::Ref<engine::Text> label{"label"};
    engine::Ref<engine::Image> dimMark{"dimMark"};
    engine::Ref<engine::Image> clearMark{"clearMark"};

    // Outside kLowest to kHighest the nearest end; not-a-number and the infinities change nothing.
    void SetBrightness(float value);
    float value() const { return value_; }

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;

  private:
    void Apply();
    float value_ = kDefault;
};

}  // namespace game
