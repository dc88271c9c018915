/*
 * Asks KeyLabel each frame for the name of the action's key, writes it to the label when it has
 * changed, and shows or hides the cap by whether there is a name.
 */
#include "game/hud/KeyHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/hud/KeyLabel.h"

namespace game {

void KeyHint::Register(engine::TypeRegistry& r) {
    auto c = r.Class<KeyHint>("KeyHint");
    c.Field("action", &KeyHint::action).Field("label", &KeyHint::label);
    for (std::string_view term : kKeyTerms) c.UsesTerm(std::string(term));
}

// --- Life ----------------------------------------------------------------------------------------

void KeyHint::OnCreate() {
    if (!label) label = gameObject().GetComponentInChildren<engine::Text>();
}

// Named before the frame that shows it is drawn.
void KeyHint::OnEnable() {
    Show();
}

void KeyHint::OnUpdate() {
    Show();
}

void KeyHint::Show() {
    const std::string key = KeyLabel(world(), action);
    if (label->text != key) label->SetText(key);
    // An action with no binding on the current device hides the cap too, as KeyLabel returns an
    // empty name.
    Require<engine::CanvasGroup>().alpha = key.empty() ? 0.0f : 1.0f;
}

}  // namespace game
