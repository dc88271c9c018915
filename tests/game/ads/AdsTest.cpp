#include <gtest/gtest.h>

#include "GameFixture.h"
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

    Object("/Ads").GetComponent<PersonalizedAds>()->Decline();
    Load("s");
    Frames(1);
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1]["npa"], "1");

    Object("/Ads").GetComponent<PersonalizedAds>()->Agree();
    Frames(1);
    EXPECT_NE(gameLines().back().find("advertisingId "), std::string::npos);
    Load("s");
    Frames(1);
    EXPECT_TRUE(Requests()[2].empty());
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
