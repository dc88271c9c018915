#pragma once
// Something the character can do when the world offers it (interact with what is in front). The
// HUD tells abilities apart by their state name, and shows the message an ability holds.

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class Ability : public Component {
  public:
    virtual std::string_view stateName() const = 0;
    // The text of the offer, as it was when it was last announced.
    const std::string& message() const { return message_; }

  protected:
    std::string message_;
};

}  // namespace engine
