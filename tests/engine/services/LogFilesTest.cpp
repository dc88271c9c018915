/*
 * Checks the logs that end up on disk or in the event log by logging through them, then reading
 * back what was kept. The log objects live in inner scopes, because a sink takes lines only while
 * it exists and reopening a folder must add to the file already there. Assertions compare whole
 * lines or their endings, so a lost, doubled or stray line fails. The last two tests break the
 * files themselves, in a child process so that a hang, a signal setting or a size limit cannot
 * reach the other tests.
 */
#include "engine/services/Analytics.h"
#include "engine/services/DebugLogFile.h"
#include "engine/services/GameLogEvents.h"

#include "ServicesTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <sstream>

namespace engine::services {
namespace {

namespace fs = std::filesystem;
using testing::CapturedLog;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing::InChild;
using testing::ReadFile;
using testing::TestFolder;

// A final newline adds no empty entry, and an empty file gives an empty list, so the counts below
// are counts of written lines.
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
        // Opening the same folder again must append; truncating here would lose "first run 1".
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
    // The fixed-width number keeps the lines equally long and lets the checks below tell which
    // line ended up where.
    for (int i = 0; i < 100; ++i) LogInfo("line {:03}", i);

    EXPECT_LE(fs::file_size(current), 1000u);
    EXPECT_LE(fs::file_size(previous), 1000u);
    auto older = LinesOf(previous);
    auto newer = LinesOf(current);
    // Both lists must have a last line before back() is called on them.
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
    // With the sink destroyed this line must not arrive; ElementsAre with a single entry would
    // fail on it.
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
    // The temporary lives only for this statement, so a second object opens the file and has to
    // add to it.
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
    // The subfolder is never created, so opening the file fails while the event log still gets the
    // event.
    Analytics analytics(TestFolder() / "missing-folder", &events);
    analytics.LogEvent("note_read", "note", "1");
    EXPECT_EQ(events.Size(), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Something other than a file where a log should be: a named pipe held the start until someone
// read it. Each log says so once and the game goes on without it.
TEST(LogFiles, AreOpenedOnlyAsFilesWithoutWaiting) {
    const fs::path folder = TestFolder();
    // The log's file name is the last part of the path, so a folder stands where the file should
    // be.
    fs::create_directories(folder / "folders" / Analytics::kFileName);
    fs::create_directories(folder / "folders" / DebugLogFile::kFileName);
    fs::create_directories(folder / "pipes");
    ASSERT_EQ(mkfifo((folder / "pipes" / Analytics::kFileName).c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((folder / "pipes" / DebugLogFile::kFileName).c_str(), 0644), 0);
    for (const auto& [kind, what] : {std::pair{"folders", "is a folder, not a file"},
                                     std::pair{"pipes", "is a named pipe, not a file"}}) {
        // The alarm turns a hang into a failure.
        int status = InChild([&, kind = kind, what = what] {
            // SIGALRM is signal 14 and ends the child by default, which the message below lists as
            // 114.
            alarm(10);
            CapturedLog log;
            EventLog events;
            {
                Analytics analytics(folder / kind, &events);
                DebugLogFile debugLog(folder / kind);
                analytics.LogEvent("note_read", "note", "1");
            }
            auto lines = log.Lines();
            if (events.Size() != 1) return 1;
            // One line from each of the two logs; the loop then checks that both name the cause.
            if (lines.size() != 2) return 2;
            for (const std::string& line : lines)
                if (line.find(what) == std::string::npos) return 3;
            return 0;
        });
        EXPECT_EQ(status, 0) << kind
                             << ": 1: the event was lost, 2: not one line each, 3: no cause named, "
                                "114: it hung";
    }
}

// A full disk: what is written after it fills is lost, and that is said once, not never.
TEST(LogFiles, AWriteThatFailsIsReportedOnceAndTheGameGoesOn) {
    const fs::path folder = TestFolder();
    // Standard error goes to a pipe, which the size limit below does not reach.
    int errPipe[2];
    ASSERT_EQ(pipe(errPipe), 0);
    int status = InChild([&] {
        // By default SIGXFSZ would kill the child at the first write over the limit; ignored, the
        // write fails with EFBIG, "File too large".
        signal(SIGXFSZ, SIG_IGN);
        dup2(errPipe[1], 2);
        CapturedLog log;
        EventLog events;
        Analytics analytics(folder, &events);
        auto debugLog = std::make_unique<DebugLogFile>(folder);
        // A file-size limit makes writes fail as a full disk does, for root as well.
        rlimit limit{0, 0};
        // Set only after both logs are open, so it is the writes that fail and not the opening.
        setrlimit(RLIMIT_FSIZE, &limit);
        for (int i = 0; i < 3; ++i) {
            analytics.LogEvent("note_read", "note", std::to_string(i));
            LogInfo("line {}", i);
        }
        debugLog.reset();
        LogInfo("after the debug log is gone");
        if (events.Size() != 3) return 1;
        const auto lines = log.Lines();
        // Only lines naming the analytics file count, since three failed writes must give one
        // report.
        if (std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                return l.find("analytics.jsonl") != std::string::npos;
            }) != 1)
            return 2;
        return 0;
    });
    // The read loop below sees end of file only once every write end is closed, including the
    // parent's own.
    close(errPipe[1]);
    std::string err;
    char buffer[4096];
    for (ssize_t got; (got = read(errPipe[0], buffer, sizeof buffer)) > 0;) err.append(buffer, got);
    close(errPipe[0]);
    EXPECT_EQ(status, 0) << "1: an event was lost, 2: not one line about analytics.jsonl";
    EXPECT_THAT(err, HasSubstr("Cannot write " + (folder / DebugLogFile::kFileName).string() +
                               " (File too large); the debug log goes only to standard error"));
    // Equal first and last positions mean a single occurrence. They would also be equal if the
    // text were absent, which the check above rules out.
    EXPECT_EQ(err.find("Cannot write " + (folder / DebugLogFile::kFileName).string()),
              err.rfind("Cannot write " + (folder / DebugLogFile::kFileName).string()))
        << "told once:\n"
        << err;
}

}  // namespace
}  // namespace engine::services
