#include "engine/services/Analytics.h"
#include "engine/services/DebugLogFile.h"
#include "engine/services/GameLogEvents.h"

#include "ServicesTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace engine::services {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using testing::ReadFile;
using testing::TestFolder;

std::vector<std::string> LinesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(DebugLogFile, KeepsEveryLineAcrossRuns) {
    const fs::path folder = TestFolder();
    QuietLog quiet;
    {
        DebugLogFile file(folder);
        LogDebug("first run {}", 1);
    }
    LogInfo("between runs: nobody writes this down");
    {
        DebugLogFile file(folder);
        LogGame("stopwatch {}", 2.5);
        LogError("second run");
    }
    auto lines = LinesOf(folder / DebugLogFile::kFileName);
    EXPECT_THAT(lines,
                ElementsAre(EndsWith(" debug: first run 1"), EndsWith(" debug game: stopwatch 2.5"),
                            EndsWith(" error: second run")));
}

TEST(DebugLogFile, MovesAsideOnceItPassesItsLimit) {
    const fs::path folder = TestFolder();
    const fs::path current = folder / DebugLogFile::kFileName;
    const fs::path previous = folder / (std::string(DebugLogFile::kFileName) + ".1");
    QuietLog quiet;
    DebugLogFile file(folder, 1000);
    for (int i = 0; i < 100; ++i) LogInfo("line {:03}", i);

    EXPECT_LE(fs::file_size(current), 1000u);
    EXPECT_LE(fs::file_size(previous), 1000u);
    auto older = LinesOf(previous);
    auto newer = LinesOf(current);
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    EXPECT_THAT(newer.back(), EndsWith("line 099"));
    // The two files hold the latest lines without a gap between them.
    EXPECT_THAT(older.back(), EndsWith(fmt::format("line {:03}", 99 - newer.size())));
}

TEST(GameLogEvents, PutsOnlyTheGamesOwnLinesInTheEventLog) {
    QuietLog quiet;
    EventLog events;
    {
        GameLogEvents sink(events);
        LogGame("advertising id {}", "3f2a…");
        LogWarning("an engine line");
    }
    LogGame("after the sink is gone");
    EXPECT_THAT(
        events.Lines(),
        ElementsAre(
            R"({"t":0.000,"frame":0,"kind":"log","level":"debug","text":"advertising id 3f2a…"})"));
}

TEST(Analytics, WritesEachEventToItsFileAndTheEventLog) {
    const fs::path folder = TestFolder();
    EventLog events;
    {
        Analytics analytics(folder, &events);
        analytics.LogEvent(Analytics::kLevelStart, Analytics::kLevelName, "Episode_1");
    }
    Analytics(folder, &events).LogEvent(Analytics::kLevelEnd, Analytics::kLevelName, "Episode_1");

    EXPECT_THAT(LinesOf(folder / Analytics::kFileName),
                ElementsAre(R"({"name":"level_start","param":"level_name","value":"Episode_1"})",
                            R"({"name":"level_end","param":"level_name","value":"Episode_1"})"));
    EXPECT_EQ(
        events.Lines().front(),
        R"({"t":0.000,"frame":0,"kind":"analytics","name":"level_start","param":"level_name","value":"Episode_1"})");
}

TEST(Analytics, GoesOnWithTheEventLogWhenTheFileCannotBeOpened) {
    testing::CapturedLog log;
    EventLog events;
    Analytics analytics(TestFolder() / "missing-folder", &events);
    analytics.LogEvent("note_read", "note", "1");
    EXPECT_EQ(events.Size(), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine::services
