/*
 * Adds an item to a running scene and checks, from the hooks a derived class overrides, that the
 * base has done its share of the work before each hook is called.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "game/interactables/ItemInfo.h"

namespace game::test {
namespace {

// What a derived item sees of the base's work when its own steps run.
class SeesTheBase : public ItemInfo {
  public:
    // `open` is the untranslated term. Reading `Open` in `OnItemStart` therefore proves that the
    // translation came first.
    SeesTheBase() { itemName = "open"; }
    bool hadPlayerAtCreate = false;
    std::string nameAtStart;
    void Interact(engine::GameObject&) override {}

  protected:
    void OnItemCreate() override { hadPlayerAtCreate = static_cast<bool>(player); }
    void OnItemStart() override { nameAtStart = itemName; }
};

class ItemInfoFixture : public GameFixture {};

TEST_F(ItemInfoFixture, TheBaseNamesThePlayerAndTranslatesTheNameBeforeTheDerivedStepsRun) {
    UseContentPrefabs({"player"});
    WriteScene("items",
               R"({"objects": [{"name": "Item"}, {"prefab": "player", "name": "Player"}]})");
    Load("items");
    // Added after the load, when the player is already in the scene for the base to find.
    auto* item = Object("/Item").AddComponent<SeesTheBase>();
    Frames(1);
    EXPECT_TRUE(item->hadPlayerAtCreate);
    EXPECT_EQ(item->nameAtStart, "Open");
    EXPECT_EQ(item->player.get(), &Object("/Player"));
}

}  // namespace
}  // namespace game::test
