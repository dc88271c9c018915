/*
 * Tests the stopwatch in two layers: its text as a plain function of seconds, then its counting
 * while a scene runs at 60 frames a second. A clock reads zero until it is started, follows the
 * time scale while it runs and keeps its reading once stopped.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/flow/ElapsedTime.h"

namespace game::test {
namespace {

TEST(ElapsedTimeFormat, HoursMinutesSecondsWithDaysDropped) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions are dropped, so 37.99 s reads 37, yet 59.9996 s reads as a full minute: a value a
    // fraction of a millisecond short counts as the whole second.
    for (Case c : {Case{0, "00:00:00"}, Case{75, "00:01:15"}, Case{62 * 60 + 5.6, "01:02:05"},
                   Case{4 * 60 + 37.99, "00:04:37"}, Case{59.9996, "00:01:00"},
                   Case{25 * 3600, "01:00:00"}, Case{23 * 3600 + 59 * 60 + 59.4, "23:59:59"}}) {
        EXPECT_EQ(ElapsedTime::Format(c.seconds), c.text) << c.seconds;
    }
}

using Stopwatch = GameFixture;

TEST_F(Stopwatch, CountsGameTimeOnlyAndLogsItsStartAndStop) {
    WriteScene("s", R"({"objects": [{"name": "Clock", "components": [{"type": "ElapsedTime"}]}]})");
    Load("s");
    auto* clock = Object("/Clock").GetComponent<ElapsedTime>();
    Frames(30);
    EXPECT_EQ(clock->GetElapsedTime(), "00:00:00") << "stopped until started";
    clock->StartTime();
    Seconds(2);
    world().SetTimeScale(0);
    Seconds(60);
    world().SetTimeScale(1);
    Seconds(1);
    EXPECT_EQ(clock->GetElapsedTime(), "00:00:03") << "a minute paused adds nothing";
    clock->StopTime();
    Seconds(5);
    EXPECT_EQ(clock->GetElapsedTime(), "00:00:03");
    ASSERT_GE(gameLines().size(), 2u);
    EXPECT_EQ(gameLines()[gameLines().size() - 2], "Отчёт начался. Начальное время: 00:00:00");
    EXPECT_EQ(gameLines().back(), "Отчёт закончился. Конечное время: 00:00:03");
}

// A long session at 60 frames a second keeps the whole seconds it has played.
TEST_F(Stopwatch, AnHourOfFramesReadsAnHour) {
    WriteScene("s", R"({"objects": [{"name": "Clock", "components": [{"type": "ElapsedTime"}]}]})");
    Load("s");
    auto* clock = Object("/Clock").GetComponent<ElapsedTime>();
    Frames(1);
    clock->StartTime();
    // The spare half second keeps the rounding error summed over 216030 frames from tipping the
    // reading to a neighbouring second.
    Seconds(3600.5);
    EXPECT_EQ(clock->GetElapsedTime(), "01:00:00");
}

}  // namespace
}  // namespace game::test
