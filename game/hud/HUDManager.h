#pragma once
// The HUD of an episode: the crosshair and the interact button that change while the player can
// use what they face, the centre text naming it, and the dialog panel of one to five lines that
// the story, keys, tasks and locked doors speak through.
//
// The centre text also names the key that uses what the player faces, for the device they used
// last ("Open [E]"); the event log keeps the message alone.
//
// Sections: fields; life; the interaction event; centre text; dialog; every frame (the prompt's
// key, debug keys).

#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/player/AbilityMessageCanStart.h"
#include "engine/player/CharacterController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class HUDManager : public engine::Component {
  public:
    engine::Ref<engine::Image> imageCrosshair{"imageCrosshair"};
    engine::Color defaultCrosshairColor{1, 1, 1, 1};
    engine::Color colorInteract{0, 1, 0, 1};
    engine::Ref<engine::GameObject> buttonInteract{"buttonInteract"};
    engine::Ref<engine::Text> textCenter{"textCenter"};
    engine::Ref<engine::CanvasGroup> canvasGroupTextCenter{"canvasGroupTextCenter"};
    engine::SequenceHandle coroutineTextCenter;
    engine::Ref<engine::Text> textDialog{"textDialog"};
    engine::Ref<engine::CanvasGroup> canvasGroupTextDialog{"canvasGroupTextDialog"};
    engine::Ref<engine::RectTransform> imageCanvasGroupTextDialog{"imageCanvasGroupTextDialog"};
    float defaultTextDialogTime = 7.0f;
    float fadeTimeTextDialog = 0.5f;
    float fadeTimeTextCenter = 0.3f;
    engine::Ref<engine::CharacterController> fpc{"fpc"};
    engine::SequenceHandle coroutineTextDialog;
    bool boolTextDialog = false;
    bool boolTextCenter = false;

    // No text (std::nullopt) or an empty one clears the centre text.
    void TextCenter(std::optional<std::string> text);
    // Shows the text for `time` seconds; ignored without a text or with a time not above 0. An
    // empty text shows an empty panel.
    void TextDialog(std::optional<std::string> text, float time);
    // With a text, as above for defaultTextDialogTime; with none or an empty one, hides the dialog.
    void TextDialog(std::optional<std::string> text);

    // The panel height for a label whose preferred height, rounded down, is `height`; 0 when the
    // panel keeps the height it has.
    static float PanelHeightFor(int height);
    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    void OnAbilityCanStart(const engine::AbilityMessageCanStart& event);
    engine::Sequence ShowTextCenter(std::optional<std::string> text, float fadeTime);
    void ShowPrompt();
    engine::Sequence ShowTextDialog(std::string text, float time);
    void HideText();
    void FadeDialog(float to);

    std::string centerMessage_;  // The centre text without its key.
};

}  // namespace game
