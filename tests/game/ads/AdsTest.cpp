/*
 * Runs the advert components in a scene with one object and judges them by what the engine's event
 * log recorded. Loading the scene leaves one request or none, so the tests count requests around a
 * load and read the extras of the newest. The player's answer lives in the runtime's saved values,
 * which outlast a scene load, so an answer given in one load decides the request of the next. The
 * last test follows one advert from its request through loading, showing and closing to the
 * request for its successor.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

#include "GameFixture.h"
#include "engine/services/AdvertisingId.h"
#include "game/ads/InterstitialAds.h"
#include "game/ads/PersonalizedAds.h"

namespace game::test {
namespace {

class Adverts : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        WriteScene("s", R"({"objects": [{"name": "Ads", "components": [
            {"type": "InterstitialAds"}, {"type": "PersonalizedAds"}]}]})");
    }
    // The extras of every advert request so far.
    std::vector<nlohmann::ordered_json> Requests() {
        // The log is not emptied by a scene load, so index 0 stays the first request of the
        // runtime and later loads append. Entries named "ad" with another action are skipped.
        std::vector<nlohmann::ordered_json> out;
        for (auto& line : world().events().Find("ad"))
            if (line["action"] == "request") out.push_back(line["extras"]);
        return out;
    }
};

TEST_F(Adverts, ConsentDecidesWhetherTheNextRequestIsPersonalised) {
    Load("s");
    Frames(1);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_TRUE(Requests()[0].empty()) << "no answer yet: a plain request";

    // Declining sends no request by itself: the count reaches 2 after the reload, and would be 3
    // if the answer had asked for an advert too.
    Object("/Ads").GetComponent<PersonalizedAds>()->Decline();
    Load("s");
    Frames(1);
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1]["npa"], "1");

    Object("/Ads").GetComponent<PersonalizedAds>()->Agree();
    Frames(1);
    // The id follows a person from app to app: the line shows only enough to tell two apart.
    std::string id;
    // The whole id is taken from its file in the data folder, because the log line must not
    // contain it. Its form is asserted first, so a missing or empty file stops the test here.
    std::ifstream(root_ / "data" / engine::services::AdvertisingId::kFileName) >> id;
    ASSERT_TRUE(engine::services::IsAdvertisingId(id)) << id;
    EXPECT_EQ(gameLines().back(), "advertisingId " + engine::services::ShortenedId(id) + " False ");
    EXPECT_EQ(gameLines().back().find(id), std::string::npos);
    Load("s");
    Frames(1);
    EXPECT_TRUE(Requests()[2].empty());
}

TEST_F(Adverts, TheRequestFollowsTheSavedAnswerAndAnyOtherAnswerAsksForNothing) {
    struct Case {
        const char* answer;
        std::function<void(engine::services::SavedValues&)> save;
        std::optional<nlohmann::ordered_json> extras;  // Nothing: no request at all.
    };
    using Json = nlohmann::ordered_json;
    // What one case saves is still there for the next, so "none yet" has to come first, while the
    // key is missing. The match is exact: "agree" in lower case and a saved number count as
    // neither answer.
    for (const Case& c : {
             Case{"none yet", [](auto&) {}, Json::object()},
             Case{"Agree", [](auto& s) { s.SaveText("PersonalizedAds", "Agree"); }, Json::object()},
             Case{"Decline", [](auto& s) { s.SaveText("PersonalizedAds", "Decline"); },
                  Json{{"npa", "1"}}},
             Case{"Maybe", [](auto& s) { s.SaveText("PersonalizedAds", "Maybe"); }, std::nullopt},
             Case{"agree", [](auto& s) { s.SaveText("PersonalizedAds", "agree"); }, std::nullopt},
             Case{"the number 1", [](auto& s) { s.SaveInt("PersonalizedAds", 1); }, std::nullopt},
         }) {
        SCOPED_TRACE(c.answer);
        // The saved values belong to the runtime, so it must exist before the first Load would
        // build it. Later cases go on with the same one.
        if (!runtime_) Start();
        c.save(runtime_->services().saved());
        // Requests of earlier cases stay in the log, so a case measures growth: "Decline" starts
        // at 2 and must end at 3, and "Maybe" starts at 3 and must stay there.
        const std::size_t before = Requests().size();
        Load("s");
        Frames(1);
        const auto requests = Requests();
        if (!c.extras) {
            EXPECT_EQ(requests.size(), before);
            continue;
        }
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back(), *c.extras);
    }
}

TEST_F(Adverts, ShowsOnlyALoadedAdvertAndAsksForTheNextWhenClosed) {
    Load("s");
    auto* ads = Object("/Ads").GetComponent<InterstitialAds>();
    Frames(1);
    ads->ShowADS();
    EXPECT_FALSE(ads->interstitial->IsShowing()) << "not loaded yet";
    Seconds(5);
    ASSERT_TRUE(ads->interstitial->IsLoaded());
    ads->ShowADS();
    EXPECT_TRUE(ads->interstitial->IsShowing());
    // Asked again while the advert is up. The final count of 2, one from the start and one from
    // closing, shows that this call requested nothing.
    ads->ShowADS();
    Frames(1);
    // The house advert covers the game until a person presses its close control.
    ASSERT_NE(world().FindPath("/Advert/Close"), nullptr);
    Screenshot("house_advert");
    EXPECT_EQ(runtime_->ui().Click(Object("/Advert/Close")), "");
    Frames(2);
    EXPECT_EQ(world().FindPath("/Advert"), nullptr);
    EXPECT_EQ(Requests().size(), 2u) << "closing asks for the next advert";
    EXPECT_FALSE(ads->interstitial->IsShowing());
}

}  // namespace
}  // namespace game::test
