#pragma once
// A control that calls its bindings when it is clicked: pressed and released over it, or
// submitted while selected.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
  public:
    UiEvent<> onClick{"onClick"};

  protected:
    void OnClick() override;
};

}  // namespace engine
