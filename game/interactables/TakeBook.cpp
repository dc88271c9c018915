#include "game/interactables/TakeBook.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/Platform.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"

namespace game {

void TakeBook::Register(engine::TypeRegistry& r) {
    r.Class<TakeBook>("TakeBook")
        .Base<ItemInfo>()
        .Field("bookSound", &TakeBook::bookSound)
        .Field("PageDoc5", &TakeBook::PageDoc5)
        .Field("triggerPobeg", &TakeBook::triggerPobeg)
        .Field("triggerOutKolodec", &TakeBook::triggerOutKolodec)
        .Field("aus", &TakeBook::aus)
        .Op("BookOn", &TakeBook::BookOn)
        .Op("Text", &TakeBook::Text)
        // Looked up by the call that outlives the book, through the world it was given.
        .UsesTerm("dialognenrav");
}

bool TakeBook::CanInteract(engine::GameObject&) {
    return enabled();
}

void TakeBook::Interact(engine::GameObject&) {
    BookOn();
}

void TakeBook::BookOn() {
    triggerOutKolodec->SetActive(true);
    triggerPobeg->SetActive(true);
    aus->SetClip(bookSound);
    aus->Play();
    PageDoc5->SetActive(true);
    // Owned by no component, so removing the book below does not take the call with it; game
    // time, so a pause holds it back.
    world().scheduler().After(2.0, [&world = world()] { Say(world); });
    world().Destroy(gameObject());
}

void TakeBook::Text() {
    Say(world());
}

void TakeBook::Say(engine::World& world) {
    if (HUDManager* hud = GlobalHUD::HUDManager(world))
        hud->TextDialog(Tr(world, "dialognenrav"), 12.0f);
}

}  // namespace game
