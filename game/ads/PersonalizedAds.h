#pragma once
// The consent dialog's two answers: personalised adverts or not.

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class PersonalizedAds : public engine::Component {
  public:
    void Agree();
    void Decline();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
