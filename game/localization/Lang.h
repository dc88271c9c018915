#pragma once
// Chooses the interface language when the scene starts: the one the player saved, else the one
// the system's language maps to; and lets the language buttons change it.

#include <string>

#include "engine/core/Component.h"
#include "engine/services/SystemLanguage.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Lang : public engine::Component {
  public:
    void SetLang(std::string languageCode);

    // The interface language for a system language (English for any language without a table).
    static std::string CodeFor(engine::services::SystemLanguage language);
    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
};

}  // namespace game
