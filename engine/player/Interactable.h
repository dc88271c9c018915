#pragma once
// What the game's components implement to be used by the character: a door, a note, a key.
//
//     class Doors : public Component, public Interactable {
//         bool CanInteract(GameObject& character) override { return canInteract; }
//         void Interact(GameObject& character) override { StartSequence(OpenClose()); }
//         std::string AbilityMessage() override { return Tr(doorOpen ? "Close" : "Open"); }
//     };
//
// The interaction ability finds one on the object its ray hits or the nearest parent of it.

#include <string>

namespace engine {

class GameObject;

class Interactable {
  public:
    virtual ~Interactable() = default;
    virtual bool CanInteract(GameObject& character) = 0;
    virtual void Interact(GameObject& character) = 0;
    virtual std::string AbilityMessage() = 0;
};

}  // namespace engine
