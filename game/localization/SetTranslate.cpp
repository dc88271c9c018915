/*
 * Looks its term up on each enable, not once, so a label already showing keeps its old text until
 * it is next switched on.
 */
#include "game/localization/SetTranslate.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/Platform.h"

namespace game {

void SetTranslate::Register(engine::TypeRegistry& r) {
    r.Class<SetTranslate>("SetTranslate")
        .TermField("stringLocalization", &SetTranslate::stringLocalization);
}

void SetTranslate::OnCreate() {
    textLocaliz = GetComponent<engine::Text>();
}

void SetTranslate::OnEnable() {
    textLocaliz->SetText(Tr(world(), stringLocalization));
}

}  // namespace game
