/*
 * Passes clicks, and submits through the base class, to the bound calls.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnClick() {
    onClick.Invoke(*this);
}

}  // namespace engine
