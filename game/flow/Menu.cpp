/*
 * Unlocks the second episode from the saved progress, loads the chosen episode while showing its
 * percentage, and handles the menu's fades, links and exit. Play and PlayEp2 both go through
 * LoadEpisode, which starts the load and sets activeProgress; from then on OnUpdate reads the load
 * operation each frame and rewrites the label. The link buttons share OpenLink, which also counts
 * the press.
 */
#include "game/flow/Menu.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Platform.h"

namespace game {

void Menu::Register(engine::TypeRegistry& r) {
    r.Class<Menu>("Menu")
        .Field("textPlay", &Menu::textPlay)
        .Field("rct", &Menu::rct)
        .Field("buttonEp2", &Menu::buttonEp2)
        .Field("textEp2", &Menu::textEp2)
        .Field("groupPanelBlack", &Menu::groupPanelBlack)
        .Op("Play", &Menu::Play)
        .Op("PlayEp2", &Menu::PlayEp2)
        .Op("PanelBlack", &Menu::PanelBlack)
        .Op("StartPanelBlack", &Menu::StartPanelBlack)
        .Op("StartOnlySound", &Menu::StartOnlySound)
        .Op("OpenURLVK", &Menu::OpenURLVK)
        .Op("OpenURLFB", &Menu::OpenURLFB)
        .Op("OpenURLInstagram", &Menu::OpenURLInstagram)
        .Op("OpenURLTikTok", &Menu::OpenURLTikTok)
        .Op("OpenURLOtherGames", &Menu::OpenURLOtherGames)
        .Op("OpenURLQuorvane", &Menu::OpenURLQuorvane)
        .Op("OpenURLPrivacyPolicy", &Menu::OpenURLPrivacyPolicy)
        .Op("Exit", &Menu::Exit)
        .UsesTerm("loading");
}

std::optional<bool> Menu::EpisodeOneFinished(const engine::services::SavedValues& saved) {
    // A value saved as another type loads as the default, 0, as it would in the store the game
    // was made for.
    const bool saved1 = saved.HasKey("Ep2");
    const int value = saved.LoadInt("Ep2", 0);
    // A saved 1 gives true, and a missing key or a 0 gives false on the next line. A saved 2
    // passes neither test and falls through to no answer.
    if (saved1 && value == 1) return true;
    if (!saved1 || value == 0) return false;
    return std::nullopt;
}

std::string Menu::LoadingText(std::string_view loading, float percent) {
    // Whole percent, halves away from zero.
    return fmt::format("{}... {}%", loading, std::lround(percent));
}

void Menu::OnCreate() {
    // The fade's sound source sits on the same object as the black panel and is not a registered
    // field, so it is fetched here for StartPanelBlack and StartOnlySound.
    auscg = groupPanelBlack->gameObject().GetComponent<engine::AudioSource>();
}

void Menu::OnStart() {
    activeProgress = false;
    const std::optional<bool> finished = EpisodeOneFinished(Services(world()).saved());
    // No answer means the button and its text keep the look the scene gave them.
    if (!finished) return;
    buttonEp2->SetInteractable(*finished);
    textEp2->color = *finished ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1};
}

void Menu::OnUpdate() {
    // Also guards async, which stays null until LoadEpisode has stored an operation in it.
    if (!activeProgress) return;
    // The load reports 0 to 0.9 before the episode takes over: the label reads 10 to 100.
    proc = (async->progress() + 0.1f) * 100.0f;
    // At a progress of 0.45, proc is 55 and the label ends in 55%.
    textPlay->SetText(LoadingText(Tr(world(), "loading"), proc));
}

void Menu::Play() {
    LoadEpisode("Episode_1");
}

void Menu::PlayEp2() {
    LoadEpisode("Episode_2");
}

void Menu::LoadEpisode(const std::string& scene) {
    rct->SetWidth(1600);
    rct->SetHeight(80);
    // Nothing but OnStart clears this, so the label follows the load until the menu is gone.
    activeProgress = true;
    async = RequireSystem<engine::SceneManager>().LoadSceneAsync(scene);
}

void Menu::PanelBlack() {
    groupPanelBlack->alpha = 1.0f;
    // A press while the last fade runs starts it again from black.
    world().tweens().Rewind(*groupPanelBlack);
    // Unscaled, so the fade lasts its half second even when the world's time scale is 0.
    engine::FadeAlpha(world(), *groupPanelBlack, 0.0f, 0.5).Unscaled();
}

void Menu::StartPanelBlack() {
    // PanelBlack alone is the silent fade and StartOnlySound the sound without it; this one does
    // both.
    PanelBlack();
    auscg->Play();
}

void Menu::StartOnlySound() {
    auscg->Play();
}

void Menu::OpenLink(std::string_view link, std::string_view value) {
    auto& services = Services(world());
    // An address the build leaves unset opens nothing; the press is still counted.
    if (const std::string url = services.settings().Link(link); !url.empty())
        services.application().OpenLink(url);
    // The category tells presses in the menu from those on the game-over screen, which logs the
    // same event.
    services.analytics().LogEvent("open_url", "menu", value);
}

void Menu::OpenURLVK() {
    OpenLink("vk", "vk");
}
void Menu::OpenURLFB() {
    OpenLink("facebook", "facebook");
}
void Menu::OpenURLInstagram() {
    OpenLink("instagram", "instagram");
}
void Menu::OpenURLTikTok() {
    OpenLink("tik_tok", "tik_tok");
}
void Menu::OpenURLOtherGames() {
    OpenLink("other_games", "other_games");
}
void Menu::OpenURLQuorvane() {
    OpenLink("quorvane", "quorvane");
}
void Menu::OpenURLPrivacyPolicy() {
    OpenLink("privacy_policy", "privacy_policy");
}

void Menu::Exit() {
    Services(world()).application().Quit();
}

}  // namespace game
