/*
 * Stores a toggle's state, brings its checkmark into step and only then calls the bindings, which
 * see both already changed.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Image.h"

namespace engine {

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(*this, isOn_);
}

void Toggle::UpdateGraphic() {
    if (Image* checkmark = graphic.get()) checkmark->SetEnabled(isOn_);
}

}  // namespace engine
