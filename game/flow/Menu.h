#pragma once
// The main menu: the two episodes, with the second greyed until the first has been finished, the
// loading progress of the chosen episode, the fade from black with its sound between the menu's
// panels, the maker's pages, and quitting.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class TypeRegistry;
namespace services {
class SavedValues;
}
}  // namespace engine

namespace game {

class Menu : public engine::Component {
  public:
    engine::Ref<engine::Text> textPlay{"textPlay"};
    engine::Ref<engine::RectTransform> rct{"rct"};
    engine::Ref<engine::Button> buttonEp2{"buttonEp2"};
    engine::Ref<engine::Text> textEp2{"textEp2"};
    engine::Ref<engine::CanvasGroup> groupPanelBlack{"groupPanelBlack"};
    engine::Ref<engine::AudioSource> auscg{"auscg"};
    std::shared_ptr<engine::SceneLoadOperation> async;
    bool activeProgress = false;
    float proc = 0.0f;

    void Play();
    void PlayEp2();
    void PanelBlack();
    void StartPanelBlack();
    void StartOnlySound();
    void OpenURLVK();
    void OpenURLFB();
    void OpenURLInstagram();
    void OpenURLTikTok();
    void OpenURLOtherGames();
    void OpenURLQuorvane();
    void OpenURLPrivacyPolicy();
    void Exit();

    // Whether episode 1 has been finished, by the saved "Ep2": true for 1, false when it is
    // missing or 0 (or not a whole number), nothing for any other value, which leaves the scene's
    // own look. The orbit viewer's button follows the same rule.
    static std::optional<bool> EpisodeOneFinished(const engine::services::SavedValues& saved);
    // The loading label for a percentage: "Loading... 55%".
    static std::string LoadingText(std::string_view loading, float percent);
    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    void LoadEpisode(const std::string& scene);
    void OpenLink(std::string_view link, std::string_view value);
};

}  // namespace game
