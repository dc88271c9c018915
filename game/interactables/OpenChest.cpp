/*
 * Plays the clip named ChestAnim when Open is called, on the ClipPlayer that OnStart looked up
 * through the object's parents.
 */
#include "game/interactables/OpenChest.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void OpenChest::Register(engine::TypeRegistry& r) {
    r.Class<OpenChest>("OpenChest").Op("Open", &OpenChest::Open);
}

void OpenChest::OnStart() {
    anim = gameObject().GetComponentInParent<engine::ClipPlayer>();
}

void OpenChest::Open() {
    anim->SetDefaultClip("ChestAnim");
    anim->Play();
}

}  // namespace game
