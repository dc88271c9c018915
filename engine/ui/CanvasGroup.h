#pragma once
// An opacity group: its alpha multiplies the opacity of everything below it, and its switches
// decide for the whole subtree whether controls can be pressed (interactable) and whether
// presses land on it at all (blocksRaycasts; off, they pass through to what lies beneath).
// A group at alpha 0 cannot be pressed either: a person cannot press what they cannot see.
// A switched-off group has no effect.

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
