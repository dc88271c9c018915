#include "engine/ui/Selectable.h"

namespace engine {

Color Selectable::Tint(bool enabled, bool held, bool selected) const {
    if (!enabled) return disabledColor;
    if (held) return pressedColor;
    return selected ? selectedColor : normalColor;
}

}  // namespace engine
