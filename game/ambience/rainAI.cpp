#include "game/ambience/rainAI.h"

#include "engine/audio/AudioTweens.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/ambience/rain.h"
#include "game/interactables/Doors.h"

namespace game {

bool rainAI::inKitchen = false;

void rainAI::Register(engine::TypeRegistry& r) {
    r.Enum<Triggers>("rainAI.Triggers", {{"trigger1", Triggers::trigger1},
                                         {"trigger2", Triggers::trigger2},
                                         {"trigger3", Triggers::trigger3},
                                         {"trigger4", Triggers::trigger4}});
    r.Class<rainAI>("rainAI")
        .Field("rainAIGO", &rainAI::rainAIGO)
        .Field("audioSourceRain", &rainAI::audioSourceRain)
        .Field("mainDoor", &rainAI::mainDoor)
        .Field("backDoor", &rainAI::backDoor)
        .Field("myTrig", &rainAI::myTrig)
        .Field("playerLayer", &rainAI::playerLayer);
}

void rainAI::OnStart() {
    inKitchen = false;
}

void rainAI::OnTriggerStay(engine::GameObject& other) {
    if (!IsPlayer(other, playerLayer)) return;
    // The house's rooms as the scene lays them out: where the indoor rain stands for each, and
    // where the rain heard through that room's outside door comes from.
    struct Room {
        bool kitchen;
        glm::vec3 rotation;
        glm::vec3 rainAt;
        bool doorSound;
        glm::vec3 soundAt;
    };
    static const Room kRooms[] = {
        {false, {0, 0, 0}, {24.6f, 6, -165}, true, {14.5f, 5, -164}},
        {false, {0, 0, 0}, {-12.1f, 6, -160}, true, {-1.9f, 5, -158.25f}},
        {true, {0, 90, 0}, {5, 6, -146}, false, {}},
        {false, {0, 0, 0}, {24.6f, 8, -165}, false, {}},
    };
    const Room& room = kRooms[static_cast<int>(myTrig)];
    inKitchen = room.kitchen;
    rainAIGO->transform().SetRotation(engine::QuatFromEuler(room.rotation));
    rainAIGO->transform().SetPosition(room.rainAt);
    if (!room.doorSound) return;
    audioSourceRain->gameObject().transform().SetPosition(room.soundAt);
    if (!rain::InHouse) return;
    const Doors& door = myTrig == Triggers::trigger1 ? *mainDoor : *backDoor;
    // A fade starts on every step towards the door as it is now, and the newest one decides the
    // volume; ending the older ones first keeps fifty a second from piling up.
    world().tweens().Kill(*audioSourceRain);
    engine::FadeVolume(world(), *audioSourceRain, door.open ? 1.0f : 0.0f, 1.0);
}

}  // namespace game
