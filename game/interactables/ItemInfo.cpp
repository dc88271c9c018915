/*
 * Gives interactable objects their common setup and default answers. OnCreate finds the player and
 * OnStart translates the name, each before calling the derived class's hook, so hooks can use the
 * results.
 */
#include "game/interactables/ItemInfo.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/Platform.h"

namespace game {

void ItemInfo::Register(engine::TypeRegistry& r) {
    r.Class<ItemInfo>("ItemInfo")
        .TermField("itemName", &ItemInfo::itemName)
        .Field("player", &ItemInfo::player)
        .FindsTag("Player", "player");
}

void ItemInfo::OnCreate() {
    // A player already set is kept; the tag search only fills an empty reference.
    if (!player) player = world().FindWithTag("Player");
    OnItemCreate();
}

void ItemInfo::OnStart() {
    // Once: a language changed later does not rename what was already named.
    if (!itemName.empty()) itemName = Tr(world(), itemName);
    OnItemStart();
}

bool ItemInfo::CanInteract(engine::GameObject&) {
    return true;
}

std::string ItemInfo::AbilityMessage() {
    return itemName;
}

}  // namespace game
