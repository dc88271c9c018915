#pragma once
// What the five notes share: a note read full-screen over a blurred, frozen game. Opening shows
// the note's translated text on its canvas, hides the crosshair, blurs the world behind it,
// freezes the player and stops the time, and tells the pause menu that a note holds the game
// (`ps.pause`); closing undoes it. Each note writes its own PageON and PageOFF as the story needs,
// from the steps below, in its own order.
//
// Every step runs on its own: a reference the scene left empty (a hand-over not wired yet) ends
// only that step, with one line in the debug log, so a note never leaves the game frozen under
// a canvas with no way out.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "engine/player/CharacterController.h"
#include "engine/render/ScreenEffect.h"
#include "engine/ui/Text.h"
#include "game/interactables/ItemInfo.h"

namespace game {

class Pause;

class NotePage : public ItemInfo {
  public:
    engine::Ref<engine::Text> textDoc{"textDoc"};
    engine::Ref<engine::GameObject> canvasDocs{"canvasDocs"};
    engine::AssetRef<engine::AudioClip> pageSound{"pageSound"};
    engine::Ref<engine::GameObject> crosshair{"crosshair"};
    engine::Ref<engine::CharacterController> fpc{"fpc"};
    engine::Ref<engine::BlurEffect> blur{"blur"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    engine::Ref<Pause> ps{"ps"};

    virtual void PageON() = 0;
    virtual void PageOFF() = 0;

    static void Register(engine::TypeRegistry& registry);

  protected:
    // How a step that ended on a missing reference is named in the debug log.
    static constexpr const char* kOpening = "a step of PageON";
    static constexpr const char* kClosing = "a step of PageOFF";
    static constexpr const char* kEnding = "a step of OffPage";

    void OnItemCreate() override;

    template <class F>
    void Step(const char* operation, F&& step) {
        world().Guard(this, operation, std::forward<F>(step));
    }
    void SetCrosshair(const char* operation, bool shown);
    void SetNoteHolds(const char* operation, bool holds);
    // Blur, freeze, page sound, the text looked up now, the canvas: steps 10 to 14 of opening.
    void ShowPage(const std::string& text);
    // Blur off, the player free, the canvas off, the time running again.
    void HidePage(const char* operation);
    void HideDialog();
    void SetTimeScale(const char* operation, double scale);
    void Remove(const char* operation, const engine::Ref<engine::GameObject>& object);
};

}  // namespace game
