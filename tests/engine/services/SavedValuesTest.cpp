// The saved-value store's promises, in this order:
//   values and their types across runs; what the file cannot hold;
//   a damaged file set aside; a write that fails (broken folder, full disk);
//   a process killed in the middle of saving.

#include "engine/services/SavedValues.h"

#include "ServicesTestSupport.h"
#include "engine/services/DurableFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <random>

namespace engine::services {
namespace {

namespace fs = std::filesystem;
using testing::CapturedLog;
using testing::ReadFile;
using testing::TestFolder;
using testing::WriteFile;

std::vector<fs::path> FilesMatching(const fs::path& folder, std::string_view part) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(part) != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

TEST(SavedValues, ValuesSurviveReopeningWithTheirTypes) {
    fs::path folder = TestFolder();
    EventLog events;
    {
        SavedValues store(folder, &events);
        EXPECT_TRUE(store.SaveInt("episode", 2));
        EXPECT_TRUE(store.SaveInt("lowest", std::numeric_limits<int>::min()));
        EXPECT_TRUE(store.SaveFloat("volume", 0.1f));
        EXPECT_TRUE(store.SaveFloat("whole", 1.0f));
        EXPECT_TRUE(store.SaveText("language", "zh-CN"));
        EXPECT_TRUE(store.SaveText("name", "Вика \"ночь\"\n"));
    }
    SavedValues store(folder);
    EXPECT_EQ(store.LoadInt("episode"), 2);
    EXPECT_EQ(store.LoadInt("lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.LoadFloat("volume"), 0.1f);
    EXPECT_EQ(store.LoadFloat("whole"), 1.0f);
    EXPECT_EQ(store.LoadText("language"), "zh-CN");
    EXPECT_EQ(store.LoadText("name"), "Вика \"ночь\"\n");
    EXPECT_TRUE(store.HasKey("episode"));
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_EQ(store.LoadInt("absent", 7), 7);

    auto lines = events.Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], R"({"t":0.000,"frame":0,"kind":"save","key":"episode","value":2})");
    // The event log shows the float as the game wrote it, not its binary expansion.
    EXPECT_EQ(lines[2], R"({"t":0.000,"frame":0,"kind":"save","key":"volume","value":0.1})");
    EXPECT_EQ(lines[4], R"({"t":0.000,"frame":0,"kind":"save","key":"language","value":"zh-CN"})");
}

TEST(SavedValues, LoadingAsAnotherTypeGivesTheDefault) {
    SavedValues store(TestFolder());
    store.SaveInt("int", 3);
    store.SaveFloat("float", 2.5f);
    store.SaveText("text", "3");
    EXPECT_EQ(store.LoadFloat("int", -1), -1);
    EXPECT_EQ(store.LoadText("int", "d"), "d");
    EXPECT_EQ(store.LoadInt("float", -1), -1);
    EXPECT_EQ(store.LoadText("float", "d"), "d");
    EXPECT_EQ(store.LoadInt("text", -1), -1);
    EXPECT_EQ(store.LoadFloat("text", -1), -1);

    // Saving under the key with a new type replaces the value.
    store.SaveText("int", "now text");
    EXPECT_EQ(store.LoadInt("int", -1), -1);
    EXPECT_EQ(store.LoadText("int"), "now text");
}

TEST(SavedValues, HandEditedNumbersOutOfRangeGiveTheDefault) {
    fs::path folder = TestFolder();
    WriteFile(folder / SavedValues::kFileName,
              R"({"format":1,"values":{"big":3000000000,"small":-3000000000,"huge":1e300}})");
    SavedValues store(folder);
    EXPECT_EQ(store.LoadInt("big", 5), 5);
    EXPECT_EQ(store.LoadInt("small", 5), 5);
    EXPECT_EQ(store.LoadFloat("huge", 5), 5);
}

TEST(SavedValues, RefusesWhatTheFileCannotHold) {
    fs::path folder = TestFolder();
    CapturedLog log;
    SavedValues store(folder);
    store.SaveFloat("volume", 0.5f);
    EXPECT_FALSE(store.SaveFloat("volume", std::nanf("")));
    EXPECT_FALSE(store.SaveFloat("volume", std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(store.SaveText("name", "\xff\xfe broken"));
    EXPECT_EQ(store.LoadFloat("volume"), 0.5f);
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 3u);
    EXPECT_EQ(SavedValues(folder).LoadFloat("volume"), 0.5f);
}

struct DamagedFile {
    const char* name;
    std::string bytes;
};

void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.name;
}

class SavedValuesDamaged : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(SavedValuesDamaged, IsSetAsideAndTheDefaultsApply) {
    fs::path folder = TestFolder();
    const fs::path file = folder / SavedValues::kFileName;
    WriteFile(file, GetParam().bytes);

    CapturedLog log;
    SavedValues store(folder);
    EXPECT_FALSE(store.HasKey("episode"));
    EXPECT_EQ(store.LoadInt("episode", 1), 1);

    auto aside = FilesMatching(folder, ".corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), GetParam().bytes);
    auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("default"), std::string::npos) << errors[0];

    // The game goes on saving, and the damaged file stays where it was put for a bug report.
    EXPECT_TRUE(store.SaveInt("episode", 2));
    EXPECT_EQ(SavedValues(folder).LoadInt("episode"), 2);
    EXPECT_EQ(ReadFile(aside[0]), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SavedValuesDamaged,
    ::testing::Values(DamagedFile{"Empty", ""},
                      DamagedFile{"CutShort", R"({"format":1,"values":{"epi)"},
                      DamagedFile{"Garbage", std::string("\x00\x13\xff\xfe", 4)},
                      DamagedFile{"NotAnObject", "[1, 2]"},
                      DamagedFile{"NoValues", R"({"format":1})"},
                      DamagedFile{"UnknownFormat", R"({"format":9,"values":{}})"},
                      DamagedFile{"ValuesNotAnObject", R"({"format":1,"values":3})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavedValues, AFolderWhereTheFileShouldBeIsSetAside) {
    fs::path folder = TestFolder();
    fs::create_directories(folder / SavedValues::kFileName / "inside");
    CapturedLog log;
    SavedValues store(folder);
    EXPECT_EQ(FilesMatching(folder, ".corrupt-").size(), 1u);
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(store.SaveInt("episode", 2));
}

// Ways a save can fail to reach the disk. Each leaves the folder with "episode" = 1 saved, where it
// can hold a file at all, then breaks it; tests run as root in CI, where permissions stop nothing,
// so only one of them relies on permissions.
struct BrokenFolder {
    const char* name;
    bool hasOldFile;
    std::function<fs::path(const fs::path& root)> prepare;
};

void PrintTo(const BrokenFolder& folder, std::ostream* out) {
    *out << folder.name;
}

fs::path SavedWithOldValue(const fs::path& folder) {
    fs::create_directories(folder);
    SavedValues(folder).SaveInt("episode", 1);
    return folder;
}

class SavedValuesFailedWrite : public ::testing::TestWithParam<BrokenFolder> {};

TEST_P(SavedValuesFailedWrite, ReportsFailureKeepsTheValueAndTheOldFile) {
    const fs::path root = TestFolder();
    if (std::string_view(GetParam().name) == "ReadOnlyFolder" && geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root; the other cases cover it";
    }
    const fs::path folder = GetParam().prepare(root);
    EventLog events;
    CapturedLog log;
    {
        SavedValues store(folder, &events);
        EXPECT_FALSE(store.SaveInt("episode", 2));
        EXPECT_EQ(store.LoadInt("episode"), 2) << "the value is kept for this run";
    }
    auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'episode'"), std::string::npos) << errors[0];
    EXPECT_EQ(events.Lines().back(),
              R"({"t":0.000,"frame":0,"kind":"save","key":"episode","value":2,"durable":false})");

    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    if (GetParam().hasOldFile) {
        EXPECT_EQ(SavedValues(folder).LoadInt("episode"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SavedValuesFailedWrite,
    ::testing::Values(BrokenFolder{"FolderIsAFile", false,
                                   [](const fs::path& root) {
                                       WriteFile(root / "data", "a file, not a folder");
                                       return root / "data";
                                   }},
                      BrokenFolder{"TemporaryFileCannotBeMade", true,
                                   [](const fs::path& root) {
                                       fs::path folder = SavedWithOldValue(root / "data");
                                       fs::create_directories(
                                           TemporaryFileFor(folder / SavedValues::kFileName) /
                                           "blocker");
                                       return folder;
                                   }},
                      BrokenFolder{"ReadOnlyFolder", true,
                                   [](const fs::path& root) {
                                       fs::path folder = SavedWithOldValue(root / "data");
                                       fs::permissions(
                                           folder, fs::perms::owner_read | fs::perms::owner_exec);
                                       return folder;
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs `body` in a child process and returns its exit status, for what must not touch this one.
int InChild(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(SavedValues, AFullDiskLeavesTheOldFileAndReportsFailure) {
    const fs::path folder = SavedWithOldValue(TestFolder());
    const std::string before = ReadFile(folder / SavedValues::kFileName);

    // A file-size limit makes writes fail as a full disk does, for root as well.
    int status = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        CapturedLog log;
        SavedValues store(folder);
        if (store.SaveText("note", std::string(64 * 1024, 'x'))) return 1;
        if (store.LoadText("note").size() != 64 * 1024) return 2;
        if (log.Lines(LogLevel::Error).size() != 1) return 3;
        return 0;
    });
    EXPECT_EQ(status, 0) << "1: reported success, 2: value lost, 3: not one log line";
    EXPECT_EQ(ReadFile(folder / SavedValues::kFileName), before);
    EXPECT_FALSE(fs::exists(TemporaryFileFor(folder / SavedValues::kFileName)));
}

std::string Blob(int n) {
    return fmt::format("{}:{}", n, std::string(64 * 1024, char('a' + n % 26)));
}

// The index a blob was made from, or -1 when it is not one Blob() makes.
int BlobIndex(const std::string& text) {
    int n = -1;
    try {
        n = std::stoi(text);
    } catch (const std::exception&) {
        return -1;
    }
    return n >= 0 && text == Blob(n) ? n : -1;
}

TEST(SavedValuesDurability, AProcessKilledWhileSavingLeavesTheOldOrTheNewValue) {
    const fs::path folder = TestFolder();
    std::mt19937 random(1847);
    int confirmed = -1;
    for (int round = 0; round < 40; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        if (child == 0) {
            close(pipeFds[0]);
            QuietLog quiet;
            SavedValues store(folder);
            for (int n = BlobIndex(store.LoadText("blob")) + 1;; ++n) {
                store.SaveText("blob", Blob(n));
                char done = 1;
                if (write(pipeFds[1], &done, 1) != 1) _exit(1);
            }
        }
        close(pipeFds[1]);
        // Let the child confirm a few saves, then kill it a varying way into the next one.
        const int saves = static_cast<int>(random() % 4) + 1;
        for (int i = 0; i < saves; ++i) {
            char done = 0;
            ASSERT_EQ(read(pipeFds[0], &done, 1), 1) << "the saving child died on its own";
        }
        volatile unsigned spin = 0;
        for (unsigned i = random() % 2000000; i > 0; --i) spin = spin + 1;
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(pipeFds[0]);

        CapturedLog log;
        SavedValues store(folder);
        const int found = BlobIndex(store.LoadText("blob"));
        ASSERT_NE(found, -1) << "round " << round << ": the file was broken";
        ASSERT_GE(found, confirmed + saves) << "round " << round << ": a confirmed save was lost";
        confirmed = found;
        ASSERT_TRUE(log.Lines(LogLevel::Error).empty()) << log.Lines(LogLevel::Error)[0];
        ASSERT_TRUE(FilesMatching(folder, ".corrupt-").empty()) << "round " << round;
    }
}

}  // namespace
}  // namespace engine::services
