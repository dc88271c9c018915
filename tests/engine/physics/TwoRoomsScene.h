#pragma once
// The two-room level (TwoRoomsLevel.h) built as scene objects with colliders: the walls and
// floors as static boxes under "Level", the door as a box collider filling the doorway that
// stays out of the navigation mesh, and a trigger volume across the corridor whose object
// records what passes through it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "tests/engine/physics/TwoRoomsLevel.h"

namespace engine::test {

// Adds a component whose fields are set before it gets its first calls.
template <class T, class Setup>
T& AddConfigured(GameObject& object, Setup&& setup) {
    auto component = std::make_unique<T>();
    setup(*component);
    return *static_cast<T*>(object.AddComponent(std::move(component)));
}

// Writes down the trigger calls its object receives, as "enter Player".
class TriggerProbe : public Component {
  public:
    std::vector<std::string> calls;
    int stays = 0;

  protected:
    void OnTriggerEnter(GameObject& other) override { calls.push_back("enter " + other.name()); }
    void OnTriggerStay(GameObject&) override { ++stays; }
    void OnTriggerExit(GameObject& other) override { calls.push_back("exit " + other.name()); }
};

struct TwoRoomsScene {
    explicit TwoRoomsScene(World& world, bool doorClosed = false) {
        GameObject& root = world.CreateObject("Level");
        level = &root;
        for (const LevelBox& box : TwoRoomsLevel::Boxes()) AddBox(world, "Wall", box, &root);
        GameObject& doorway = AddBox(world, "Door", TwoRoomsLevel::Door(), &root);
        door = &doorway;
        doorCollider = doorway.GetComponent<BoxCollider>();
        doorCollider->navigationStatic = false;
        doorCollider->SetEnabled(doorClosed);
        GameObject& volume = AddBox(world, "Corridor trigger", TwoRoomsLevel::CorridorTrigger(),
                                    nullptr, /*isTrigger=*/true);
        trigger = &volume;
        probe = volume.AddComponent<TriggerProbe>();
    }

    static GameObject& AddBox(World& world, std::string name, const LevelBox& box,
                              GameObject* parent, bool isTrigger = false) {
        GameObject& o = world.CreateObject(std::move(name), parent);
        o.transform().SetPosition(box.centre);
        AddConfigured<BoxCollider>(o, [&](BoxCollider& c) {
            c.SetSize(2.0f * box.half);
            c.SetTrigger(isTrigger);
        });
        return o;
    }

    Ref<GameObject> level;
    Ref<GameObject> door;
    Ref<BoxCollider> doorCollider;
    Ref<GameObject> trigger;
    Ref<TriggerProbe> probe;
};

}  // namespace engine::test
