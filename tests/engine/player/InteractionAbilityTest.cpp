// The interaction ability's offers as the HUD hears them: true when the player faces something
// that can be used, false when that ends however it ends, the two always alternating, the
// message asked for as each is raised, and Interact once per press of the control.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/physics/BoxCollider.h"
#include "engine/player/AbilityMessageCanStart.h"
#include "engine/player/EnableGameplayInput.h"
#include "engine/player/Interactable.h"
#include "tests/engine/player/PlayerTestWorld.h"

namespace engine::test {
namespace {

using Calls = std::vector<std::string>;

class Lever : public Component, public Interactable {
  public:
    bool canInteract = true;
    std::string text = "Pull";
    std::vector<std::string> pulledBy;

    bool CanInteract(GameObject&) override { return canInteract; }
    void Interact(GameObject& character) override { pulledBy.push_back(character.name()); }
    std::string AbilityMessage() override { return text; }
};

// Writes down each AbilityMessageCanStart as "true Interact: Pull".
class Hud : public Component {
  public:
    std::vector<std::string> heard;
};

class InteractionAbilityTest : public ::testing::Test {
  protected:
    InteractionAbilityTest() {
        // The player stands in room A looking along +z, past two levers side by side ahead to
        // the right at eye height, the second one's handle a child of it; a marker behind on
        // the left to turn away to without sweeping over either.
        a_ = &AddLever("Lever A", {-6.6f, 1.6f, 1.5f}, false);
        b_ = &AddLever("Lever B", {-6.2f, 1.6f, 1.5f}, true);
        behind_ = &w_.world.CreateObject("Behind");
        behind_->transform().SetPosition({-9, 1.6f, -0.5f});
        auto* hud = w_.world.CreateObject("Hud").AddComponent<Hud>();
        hud_ = hud;
        controller_->events().Subscribe<AbilityMessageCanStart>(
            *hud, [hud](const AbilityMessageCanStart& e) {
                hud->heard.push_back(fmt::format("{} {}: {}", e.canStart, e.ability->stateName(),
                                                 e.ability->message()));
            });
        w_.Frames(1);
    }

    Lever& AddLever(const char* name, glm::vec3 at, bool handleAsChild) {
        GameObject& o = w_.world.CreateObject(name);
        o.transform().SetPosition(at);
        GameObject& shape = handleAsChild ? w_.world.CreateObject("Handle", &o) : o;
        AddConfigured<BoxCollider>(shape, [](BoxCollider& c) { c.SetSize({0.4f, 0.4f, 0.2f}); });
        return *o.AddComponent<Lever>();
    }

    void Face(GameObject& target) { ASSERT_EQ(w_.Run(player_.Face(target)), ""); }
    void Press() { ASSERT_EQ(w_.Run(player_.Interact()), ""); }

    PlayerTestWorld w_;
    Ref<CharacterController> controller_ = &w_.AddPlayer(TwoRoomsLevel::RoomACentre());
    ScriptedPlayer player_{w_.world};
    Ref<Lever> a_, b_;
    Ref<GameObject> behind_;
    Ref<Hud> hud_;
};

TEST_F(InteractionAbilityTest, FacingSomethingUsableOffersItAndTurningAwayEndsTheOffer) {
    EXPECT_TRUE(hud_->heard.empty());
    Face(a_->gameObject());
    w_.Frames(1);
    EXPECT_EQ(hud_->heard, Calls{"true Interact: Pull"});
    auto* ability = controller_->GetComponent<InteractionAbility>();
    EXPECT_EQ(ability->offered(), a_.get());
    Face(*behind_);
    w_.Frames(1);
    EXPECT_EQ(hud_->heard, (Calls{"true Interact: Pull", "false Interact: Pull"}));
    EXPECT_EQ(ability->offered(), nullptr);
}

TEST_F(InteractionAbilityTest, TurningStraightFromOneToTheNextEndsTheFirstOfferBeforeTheSecond) {
    b_->text = "Push";
    Face(a_->gameObject());
    Face(b_->gameObject());
    w_.Frames(1);
    EXPECT_EQ(hud_->heard,
              (Calls{"true Interact: Pull", "false Interact: Pull", "true Interact: Push"}));
    EXPECT_EQ(controller_->GetComponent<InteractionAbility>()->offered(), b_.get());
}

TEST_F(InteractionAbilityTest, AnOfferEndsWhenItStopsAnsweringTrueOrIsGoneOrOutOfReach) {
    Face(a_->gameObject());
    w_.Frames(1);
    a_->canInteract = false;
    a_->text = "Locked";
    w_.Frames(1);
    a_->canInteract = true;
    w_.Frames(1);
    EXPECT_EQ(hud_->heard,
              (Calls{"true Interact: Pull", "false Interact: Locked", "true Interact: Locked"}));

    w_.world.Destroy(a_->gameObject());
    w_.Frames(2);
    EXPECT_EQ(hud_->heard.back(), "false Interact: Locked");

    // Just beyond the 2 m reach from the eye, nothing is offered.
    hud_->heard.clear();
    Lever& far = AddLever("Far lever", {-7, 1.6f, 2.0f + 0.1f + 0.05f}, false);
    Face(far.gameObject());
    w_.Frames(2);
    EXPECT_TRUE(hud_->heard.empty());
}

TEST_F(InteractionAbilityTest, InteractIsCalledOncePerPressAndNotAtAllWhileFrozen) {
    Face(a_->gameObject());
    Press();
    w_.Frames(5);
    Press();
    w_.Frames(1);
    EXPECT_EQ(a_->pulledBy, (Calls{"Player", "Player"}));
    // Held down, it is still one press.
    ASSERT_EQ(w_.Run(player_.Hold(Key::E)), "");
    w_.Frames(10);
    ASSERT_EQ(w_.Run(player_.Release(Key::E)), "");
    w_.Frames(1);
    EXPECT_EQ(a_->pulledBy.size(), 3u);

    // Freezing ends the offer at once, and the control does nothing while frozen.
    controller_->events().Raise(EnableGameplayInput{false});
    EXPECT_EQ(hud_->heard, (Calls{"true Interact: Pull", "false Interact: Pull"}));
    Press();
    w_.Frames(2);
    EXPECT_EQ(a_->pulledBy.size(), 3u);
    controller_->events().Raise(EnableGameplayInput{true});
    w_.Frames(1);
    EXPECT_EQ(hud_->heard.back(), "true Interact: Pull");
}

}  // namespace
}  // namespace engine::test
