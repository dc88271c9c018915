/*
 * Drives the main-thread queue and the advert code built on it with clocks set by hand, so each
 * outcome follows from the numbers in the test. An advert's notifications wait in the queue and
 * reach its listener during a Pump, so a test acts, moves the clock, pumps, and then compares what
 * was heard. The Adverts fixture owns the clock, queue and event log that its networks use. Queued
 * tasks and listeners hold references to the fixture or to test locals, which must outlive the
 * pumps that run them.
 */
#include "engine/services/AdvertNetwork.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/MainThreadQueue.h"

#include "ServicesTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace engine::services {
namespace {

using testing::CapturedLog;
using ::testing::ElementsAre;

TEST(MainThreadQueue, RunsDueTasksInOrderAndLeavesNewOnesForTheNextPump) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.PostAt(2.0, [&] { ran.push_back("at 2"); });
    queue.PostAt(1.0, [&] { ran.push_back("at 1"); });
    // Posts from inside a running task. The new task has no due time, yet it waits for the next
    // pump, so a task that keeps posting itself cannot hold one pump forever.
    queue.PostAt(1.0, [&] {
        ran.push_back("at 1, second");
        queue.Post([&] { ran.push_back("posted while pumping"); });
    });
    queue.Post([&] { ran.push_back("next pump"); });

    // The task without a time goes first although it was posted last, the two due at 1.0 keep
    // their posting order, and the one due at 2.0 stays behind because 2.0 is later than 1.5.
    queue.Pump(1.5);
    EXPECT_THAT(ran, ElementsAre("next pump", "at 1", "at 1, second"));
    queue.Pump(1.5);
    EXPECT_THAT(ran, ElementsAre("next pump", "at 1", "at 1, second", "posted while pumping"));
    // A due time equal to the pump's time counts as due.
    queue.Pump(2.0);
    EXPECT_EQ(ran.back(), "at 2");
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST(MainThreadQueue, TasksPostedFromAnotherThreadRunOnThePumpingOne) {
    MainThreadQueue queue;
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            queue.Post([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    // Joining first puts all 100 posts ahead of the single pump; with the worker still posting,
    // the pump could find fewer. The ids are taken when the tasks run, not when they are posted.
    worker.join();
    queue.Pump(0);
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(100, std::this_thread::get_id()));
}

TEST(MainThreadQueue, ATaskThatThrowsDoesNotStopTheOthers) {
    CapturedLog log;
    MainThreadQueue queue;
    int ran = 0;
    // Posted ahead of the counting task, so the counter moves only if the pump catches the
    // exception and goes on.
    queue.Post([] { throw std::runtime_error("reference gone"); });
    queue.Post([&] { ++ran; });
    queue.Pump(0);
    EXPECT_EQ(ran, 1);
    EXPECT_THAT(log.Lines(LogLevel::Error), ElementsAre(::testing::HasSubstr("reference gone")));
}

// A network with a hand-driven unscaled clock, and an advert that notes each notification with
// the thread it arrived on.
class Adverts : public ::testing::Test {
  protected:
    // The clock lambda reads the fixture's now at each call, so changing now moves the network's
    // time. The default seed serves where the fill rate is 0 or 1; a rate between them needs a
    // chosen seed.
    std::unique_ptr<AdvertNetwork> MakeNetwork(double fillRate, double delay,
                                               std::uint64_t seed = 7) {
        return std::make_unique<AdvertNetwork>(
            AdvertSettings{"house-unit", fillRate, delay}, queue, [this] { return now; }, seed,
            &events);
    }

    // Each callback holds its own copy of note, and through it the fixture pointer, so the
    // listener can outlive this call.
    AdListener Recorder() {
        auto note = [this](std::string what) {
            heard.push_back(std::move(what));
            threads.push_back(std::this_thread::get_id());
        };
        return {[note] { note("loaded"); }, [note](const std::string& e) { note("failed: " + e); },
                [note] { note("opening"); }, [note] { note("closed"); }};
    }

    // The clock is set before the pump, so a callback that loads again reads the same time as the
    // queue is pumped with.
    void PumpAt(double time) {
        now = time;
        queue.Pump(time);
    }

    double now = 0;
    MainThreadQueue queue;
    EventLog events;
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
};

TEST_F(Adverts, NotificationsArriveOnThePumpingThreadAtTheDeterministicPump) {
    auto network = MakeNetwork(1.0, 0.5);
    InterstitialAd ad(*network, "house-unit");
    ad.SetListener(Recorder());

    // The request is made at 1.0 with a delay of 0.5, so it falls due at 1.5 and the pumps at 1.25
    // and 1.4999 bring nothing.
    PumpAt(1.0);
    ad.LoadAd(AdRequest::Builder().AddExtra("npa", "1").Build());
    EXPECT_FALSE(ad.IsLoaded());
    PumpAt(1.25);
    PumpAt(1.4999);
    EXPECT_TRUE(heard.empty()) << "nothing before request time + delay";
    PumpAt(1.5);
    EXPECT_THAT(heard, ElementsAre("loaded"));
    EXPECT_TRUE(ad.IsLoaded());

    // Showing changes the advert's state at once and leaves the notification in the queue, so the
    // two disagree until the next pump.
    EXPECT_TRUE(ad.Show());
    EXPECT_TRUE(ad.IsShowing());
    EXPECT_FALSE(ad.IsLoaded()) << "an interstitial is spent once shown";
    EXPECT_THAT(heard, ElementsAre("loaded")) << "opening waits for the pump";
    PumpAt(1.6);
    EXPECT_TRUE(ad.Close());
    EXPECT_FALSE(ad.IsShowing());
    PumpAt(1.7);
    EXPECT_THAT(heard, ElementsAre("loaded", "opening", "closed"));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());

    // The times stay at 0.000 although now has reached 1.7, so these lines do not carry the
    // network's clock.
    EXPECT_THAT(
        events.Lines(),
        ElementsAre(
            R"({"t":0.000,"frame":0,"kind":"ad","action":"request","unit":"house-unit","extras":{"npa":"1"}})",
            R"({"t":0.000,"frame":0,"kind":"ad","action":"loaded","unit":"house-unit"})",
            R"({"t":0.000,"frame":0,"kind":"ad","action":"shown","unit":"house-unit"})",
            R"({"t":0.000,"frame":0,"kind":"ad","action":"closed","unit":"house-unit"})"));
}

TEST_F(Adverts, FillRateZeroMakesEveryLoadFail) {
    CapturedLog log;
    auto network = MakeNetwork(0.0, 0.25);
    InterstitialAd ad(*network, "house-unit");
    ad.SetListener(Recorder());
    for (int i = 0; i < 5; ++i) {
        ad.LoadAd(AdRequest());
        // Moving on by exactly the delay answers each request before the next one is made. A
        // request made while another was under way would be ignored, and there would be fewer than
        // five failures.
        PumpAt(now + 0.25);
    }
    EXPECT_EQ(heard, std::vector<std::string>(5, "failed: no fill"));
    EXPECT_FALSE(ad.IsLoaded());
    EXPECT_FALSE(ad.Show());
    EXPECT_FALSE(ad.IsShowing());
    EXPECT_EQ(events.Find("ad").back()["action"], "failed");
}

TEST_F(Adverts, TheSameSeedGivesTheSameFillsWhateverTheThreadsDo) {
    // A fresh network starts its random sequence again from the seed. The clock is not reset, so
    // the second run with seed 99 begins 24 frames, or 0.4 seconds, later and must still give the
    // same fills.
    auto outcomes = [this](std::uint64_t seed) {
        heard.clear();
        auto network = MakeNetwork(0.5, 0.0, seed);
        InterstitialAd ad(*network, "house-unit");
        ad.SetListener(Recorder());
        for (int i = 0; i < 24; ++i) {
            ad.LoadAd(AdRequest());
            PumpAt(now + 1.0 / 60);
        }
        return heard;
    };
    std::vector<std::string> first = outcomes(99);
    EXPECT_EQ(outcomes(99), first);
    EXPECT_NE(outcomes(100), first);
    // A fill rate of one half gives both outcomes.
    EXPECT_GT(std::count(first.begin(), first.end(), "loaded"), 0);
    EXPECT_LT(std::count(first.begin(), first.end(), "loaded"), 24);
}

TEST_F(Adverts, SeveralAdvertsAreDeliveredInTheOrderTheyFallDue) {
    auto network = MakeNetwork(1.0, 1.0);
    InterstitialAd first(*network, "first");
    InterstitialAd second(*network, "second");
    first.SetListener({[&] { heard.push_back("first"); }, {}, {}, {}});
    second.SetListener({[&] { heard.push_back("second"); }, {}, {}, {}});
    // The first load falls due at 1.0 and the second at 1.1, so the one pump at 5.0 finds both and
    // has to deliver them by due time.
    first.LoadAd(AdRequest());
    PumpAt(0.1);
    second.LoadAd(AdRequest());
    PumpAt(5.0);
    EXPECT_THAT(heard, ElementsAre("first", "second"));
}

TEST_F(Adverts, ARequestWhileOneIsUnderWayIsIgnored) {
    CapturedLog log;
    auto network = MakeNetwork(1.0, 1.0);
    InterstitialAd ad(*network, "house-unit");
    ad.SetListener(Recorder());
    ad.LoadAd(AdRequest());
    ad.LoadAd(AdRequest());
    PumpAt(1.0);
    // Gives a second notification, had the ignored request queued one, the chance to show itself.
    PumpAt(2.0);
    EXPECT_THAT(heard, ElementsAre("loaded"));
    EXPECT_EQ(events.Find("ad").size(), 2u) << "one request, one loaded";
}

TEST_F(Adverts, PendingNotificationsOfAGoneAdvertOrNetworkAreDropped) {
    auto network = MakeNetwork(1.0, 1.0);
    auto ad = std::make_unique<InterstitialAd>(*network, "house-unit");
    ad->SetListener(Recorder());
    ad->LoadAd(AdRequest());
    // The load would fall due at 1.0; its advert goes first, so the queued task must do nothing
    // when its time comes.
    ad.reset();
    PumpAt(1.0);

    InterstitialAd survivor(*network, "house-unit");
    survivor.SetListener(Recorder());
    survivor.LoadAd(AdRequest());
    // Now the network goes and the advert stays. The load asked for at 1.0 would be due at 2.0, so
    // the pump at 3.0 would have delivered it. The survivor is then destroyed after the network it
    // was built on.
    network.reset();
    PumpAt(3.0);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST_F(Adverts, AnAdvertOnTheScreenOutlivesItsObjectUntilItIsClosed) {
    auto network = MakeNetwork(1.0, 0.5);
    auto ad = std::make_unique<InterstitialAd>(*network, "house-unit");
    ad->SetListener(Recorder());
    ad->LoadAd(AdRequest());
    PumpAt(0.5);
    // The opening notification is queued here but never heard, since the object goes before the
    // next pump.
    ASSERT_TRUE(ad->Show());
    // The scene that showed it goes; the advert stays up for the player to close.
    ad.reset();
    PumpAt(1.0);
    EXPECT_TRUE(network->Showing());
    // The network keeps track of what is on the screen, so it can close an advert whose object is
    // gone. A second close finds nothing and returns false.
    EXPECT_TRUE(network->CloseShowing());
    EXPECT_FALSE(network->Showing());
    EXPECT_FALSE(network->CloseShowing());
    PumpAt(2.0);
    EXPECT_THAT(heard, ElementsAre("loaded")) << "the gone advert hears nothing more";
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST_F(Adverts, AListenerMayReplaceItselfAndLoadAgain) {
    auto network = MakeNetwork(1.0, 0.5);
    InterstitialAd ad(*network, "house-unit");
    int loads = 0;
    // The listener replaces itself while it is running, so the closure and its captures must stay
    // alive until it returns. Its load at 0.5 falls due at 1.0 and reaches the new listener, which
    // makes two.
    ad.SetListener({[&] {
                        ++loads;
                        ad.SetListener({[&] { ++loads; }, {}, {}, {}});
                        ad.LoadAd(AdRequest());
                    },
                    {},
                    {},
                    {}});
    ad.LoadAd(AdRequest());
    PumpAt(0.5);
    PumpAt(1.0);
    EXPECT_EQ(loads, 2);
}

}  // namespace
}  // namespace engine::services
