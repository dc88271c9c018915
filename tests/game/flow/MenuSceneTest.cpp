// The game's own menu scene: every label fits its place in all fifteen languages, and pictures
// of the menu in four scripts, on a desktop window and on a phone held upright, of the advert
// question, the language panel and the gallery.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/viewer/MouseOrbit.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

class MenuScene : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        const fs::path content = VORGATHA_CONTENT_DIR;
        fs::copy_file(content / "assets.json", root_ / "scenes/assets.json");
        fs::copy(content / "prefabs", root_ / "scenes/prefabs",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        fs::copy_file(content / "scenes/menu.json", root_ / "scenes/scenes/menu.json");
    }

    // A player who has answered the advert question and chose `language` earlier.
    void Open(const std::string& language, bool episodeOneFinished = false) {
        Start();
        auto& saved = runtime_->services().saved();
        saved.SaveText("LanguageCode", language);
        saved.SaveText("PersonalizedAds", "Agree");
        if (episodeOneFinished) saved.SaveInt("Ep2", 1);
        Load("menu");
        // The tagline blinks on a cycle of 202 frames; this is the top of its second one.
        Frames(202);
    }
};

const char* const kLanguages[] = {"en", "ru", "ar", "zh-CN", "fr",    "de", "el", "id",
                                  "ja", "ko", "pl", "pt",    "es-ES", "th", "tr"};

TEST_F(MenuScene, EveryLabelFitsItsPlaceInEveryLanguage) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        Open(language);
        // Every panel at once: each label is measured in its own place.
        for (const char* panel : {"/Menu UI/Languages", "/Menu UI/Consent", "/Viewer"})
            Object(panel).SetActive(true);
        Frames(1);
        const glm::vec2 screen(runtime_->ui().screenSize());
        int measured = 0;
        for (engine::Text* label : world().FindAll<engine::Text>()) {
            if (label->text.empty()) continue;
            const float box = engine::PlaceObject(label->gameObject(), screen).rect.height();
            const float line = label->fontSize * label->lineSpacing;
            // A label kept to one line must need no second one at its width.
            const bool wrap = label->wrap;
            label->wrap = true;
            const float needed = label->PreferredHeight();
            label->wrap = wrap;
            const float room = wrap ? box : line;
            EXPECT_LE(needed, room + 0.5f)
                << label->gameObject().Path() << ": \"" << label->text << "\" needs " << needed
                << " units of height, and has " << room;
            ++measured;
        }
        EXPECT_GT(measured, 40);
    }
}

TEST_F(MenuScene, PicturesOfTheMenuInFourScriptsOnADesktopAndAPhone) {
    for (const char* language : {"en", "ar", "ja", "th"}) {
        Open(language);
        Screenshot(std::string("menu_") + language, 1280, 720);
        Screenshot(std::string("menu_") + language + "_phone", 720, 1280);
    }
}

TEST_F(MenuScene, PicturesOfTheAdvertQuestionTheLanguagesAndTheGallery) {
    Open("en", true);
    Object("/Menu UI/Consent").SetActive(true);
    Frames(1);
    Screenshot("menu_consent");
    Object("/Menu UI/Consent").SetActive(false);

    EXPECT_EQ(runtime_->ui().Click(Object("/Menu UI/Main/Language")), "");
    Seconds(0.6);
    Screenshot("menu_languages");
    EXPECT_EQ(runtime_->ui().Click(Object("/Menu UI/Languages/Back")), "");
    Seconds(0.6);

    EXPECT_EQ(runtime_->ui().Click(Object("/Menu UI/Main/Gallery")), "");
    Seconds(0.6);
    // Turned a little round her, and her arms raised by a click on her.
    auto* orbit = Object("/Viewer/Ghost station/Camera").GetComponent<MouseOrbit>();
    orbit->rotationYAxis += 25.0f;
    orbit->ToggleClip();
    Seconds(1.5);
    Screenshot("menu_gallery_ghost");
    Screenshot("menu_gallery_ghost_phone", 720, 1280);
    EXPECT_EQ(runtime_->ui().Click(Object("/Viewer/Viewer UI/Chest")), "");
    Seconds(0.6);
    Object("/Viewer/Chest station/Camera").GetComponent<MouseOrbit>()->ToggleClip();
    Seconds(1.8);
    Screenshot("menu_gallery_chest");
}

}  // namespace
}  // namespace game::test
