// The saved-value store's promises, in this order:
//   values and their types across runs; what the file cannot hold;
//   a damaged file set aside; a write that fails (broken folder, full disk);
//   a process killed in the middle of saving.

#include "engine/services/SavedValues.h"

#include "ServicesTestSupport.h"
#include "engine/services/DurableFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
using ::testing::HasSubstr;
using testing::InChild;
using ::testing::IsEmpty;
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
    // What the log line says is wrong.
    const char* reason;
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
    EXPECT_THAT(errors[0], HasSubstr(aside[0].string()));
    EXPECT_THAT(errors[0], HasSubstr("default"));
    EXPECT_THAT(errors[0], HasSubstr(GetParam().reason));

    // The game goes on saving, and the damaged file stays where it was put for a bug report.
    EXPECT_TRUE(store.SaveInt("episode", 2));
    EXPECT_EQ(SavedValues(folder).LoadInt("episode"), 2);
    EXPECT_EQ(ReadFile(aside[0]), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SavedValuesDamaged,
    ::testing::Values(
        DamagedFile{"Empty", "", "not valid JSON: line 1"},
        DamagedFile{"CutShort", R"({"format":1,"values":{"epi)", "not valid JSON: line 1"},
        DamagedFile{"Garbage", std::string("\x00\x13\xff\xfe", 4), "not valid JSON"},
        DamagedFile{"NotAnObject", "[1, 2]", "format 1"},
        DamagedFile{"NoValues", R"({"format":1})", "format 1"},
        DamagedFile{"UnknownFormat", R"({"format":9,"values":{}})", "format 1"},
        DamagedFile{"ValuesNotAnObject", R"({"format":1,"values":3})", "format 1"},
        // What the parser and the format check used to throw past the store, ending the game at
        // every start.
        DamagedFile{"NumberTooLargeForADouble", "{\"format\":1,\"values\":{\n\"volume\":1e400}}",
                    "line 2: the number 1e400 is too large"},
        DamagedFile{"FormatAnObject", R"({"format":{},"values":{}})", "format 1"},
        DamagedFile{"FormatText", R"({"format":"1","values":{}})", "format 1"},
        DamagedFile{"FormatNull", R"({"format":null,"values":{}})", "format 1"},
        // Thousands deep overflowed the stack; a few hundred deep grew with the square of the
        // depth at every save.
        DamagedFile{"NestedThousandsDeep",
                    R"({"format":1,"values":{"x":)" + std::string(30000, '[') +
                        std::string(30000, ']') + "}}",
                    "nest more than 64 deep"},
        DamagedFile{
            "NestedJustTooDeep",
            R"({"format":1,"values":{"x":)" + std::string(63, '[') + std::string(63, ']') + "}}",
            "nest more than 64 deep"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavedValues, NestingUpToTheLimitIsKept) {
    fs::path folder = TestFolder();
    const std::string deepest = std::string(62, '[') + std::string(62, ']');
    WriteFile(folder / SavedValues::kFileName, R"({"format":1,"values":{"x":)" + deepest + "}}");
    CapturedLog log;
    {
        SavedValues store(folder);
        EXPECT_TRUE(store.HasKey("x"));
        EXPECT_TRUE(store.SaveInt("episode", 2));
    }
    EXPECT_TRUE(SavedValues(folder).HasKey("x"));
    EXPECT_THAT(log.Lines(), IsEmpty());
}

// Something other than a file at the store's name is opened without waiting, never read as empty
// or endless input, and set aside as a damaged file is.
struct NotAFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
};

void PrintTo(const NotAFile& file, std::ostream* out) {
    *out << file.name;
}

class SavedValuesNotAFile : public ::testing::TestWithParam<NotAFile> {};

TEST_P(SavedValuesNotAFile, IsSetAsideWithoutWaiting) {
    const fs::path folder = TestFolder();
    GetParam().make(folder / SavedValues::kFileName);
    // A named pipe used to hold the start for good; the alarm turns that into a failure.
    int status = InChild([&] {
        alarm(10);
        CapturedLog log;
        SavedValues store(folder);
        auto errors = log.Lines(LogLevel::Error);
        if (errors.size() != 1 || errors[0].find(GetParam().reason) == std::string::npos) return 1;
        if (!store.SaveInt("episode", 2)) return 2;
        return 0;
    });
    EXPECT_EQ(status, 0) << "1: not one line naming the cause, 2: the save failed, 114: it hung";
    EXPECT_EQ(FilesMatching(folder, ".corrupt-").size(), 1u);
    EXPECT_EQ(SavedValues(folder).LoadInt("episode"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SavedValuesNotAFile,
    ::testing::Values(NotAFile{"Folder",
                               [](const fs::path& p) { fs::create_directories(p / "inside"); },
                               "is a folder, not a file"},
                      NotAFile{"NamedPipe",
                               [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
                               "is a named pipe, not a file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavedValues, ALinkBesideTheFileNeverRedirectsASave) {
    const fs::path folder = TestFolder();
    const fs::path victim = folder / "victim.txt";
    WriteFile(victim, "keep me");
    // The name the temporary file used to have, which anyone could guess.
    fs::create_symlink(victim, folder / "saved-values.json.tmp");
    EXPECT_TRUE(SavedValues(folder).SaveInt("episode", 2));
    EXPECT_EQ(ReadFile(victim), "keep me");

    // A link at the store's own name is set aside as the damaged file it reads as; the save
    // replaces the link, not what it points at.
    fs::remove(folder / SavedValues::kFileName);
    fs::create_symlink(victim, folder / SavedValues::kFileName);
    CapturedLog log;
    SavedValues store(folder);
    EXPECT_TRUE(store.SaveInt("episode", 3));
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(folder / SavedValues::kFileName));
    EXPECT_EQ(SavedValues(folder).LoadInt("episode"), 3);
}

TEST(SavedValues, TemporaryFilesOfAKilledSaveAreRemoved) {
    const fs::path folder = TestFolder();
    WriteFile(folder / "saved-values.json.tmp-a1B2c3", "half written");
    WriteFile(folder / "saved-values.json.tmp-notours", "someone else's");
    SavedValues store(folder);
    EXPECT_FALSE(fs::exists(folder / "saved-values.json.tmp-a1B2c3"));
    EXPECT_EQ(ReadFile(folder / "saved-values.json.tmp-notours"), "someone else's");
}

TEST(SavedValuesSharedFolder, ASecondStoreSaysSoOnceAndRunsWithoutSaving) {
    const fs::path folder = TestFolder();
    auto first = std::make_unique<SavedValues>(folder);
    EXPECT_TRUE(first->SaveInt("episode", 1));
    EventLog events;
    {
        CapturedLog log;
        SavedValues second(folder, &events);
        EXPECT_FALSE(second.Writable());
        EXPECT_EQ(second.LoadInt("episode"), 1) << "it reads what there is";
        EXPECT_FALSE(second.SaveInt("episode", 5));
        EXPECT_EQ(second.LoadInt("episode"), 5) << "and keeps its own values for the run";
        auto errors = log.Lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr("Another game is using the data folder"));
        EXPECT_THAT(errors[0], HasSubstr("--data-dir"));
    }
    EXPECT_EQ(events.Lines().back(),
              R"({"t":0.000,"frame":0,"kind":"save","key":"episode","value":5,"durable":false})");
    EXPECT_TRUE(first->SaveInt("volume", 3));

    // The lock goes with its holder.
    first.reset();
    SavedValues after(folder);
    EXPECT_TRUE(after.Writable());
    EXPECT_EQ(after.LoadInt("episode"), 1) << "the second store wrote nothing";
    EXPECT_EQ(after.LoadInt("volume"), 3);
}

TEST(SavedValuesSharedFolder, TwoProcessesSavingAtOnceLoseNoSaveThatReturnedTrue) {
    const fs::path folder = TestFolder();
    constexpr int kSaves = 300;
    int start[2], results[2];
    ASSERT_EQ(pipe(start), 0);
    ASSERT_EQ(pipe(results), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        if (children[c] == 0) {
            close(start[1]);
            char ignored;
            // Both are let go at once, when the parent closes its end.
            if (read(start[0], &ignored, 1) != 0) _exit(1);
            QuietLog quiet;
            SavedValues store(folder);
            int saved[2] = {c, 0};
            for (int n = 0; n < kSaves; ++n)
                saved[1] += store.SaveInt(fmt::format("p{}-{}", c, n), n);
            _exit(write(results[1], saved, sizeof saved) == sizeof saved ? 0 : 1);
        }
    }
    close(start[0]);
    close(start[1]);
    close(results[1]);
    int confirmed[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        int saved[2];
        ASSERT_EQ(read(results[0], saved, sizeof saved), static_cast<ssize_t>(sizeof saved));
        confirmed[saved[0]] = saved[1];
    }
    close(results[0]);
    for (pid_t child : children) waitpid(child, nullptr, 0);

    SavedValues store(folder);
    for (int c = 0; c < 2; ++c) {
        // A process either holds the folder and saves everything, or is told at once that it
        // saves nothing.
        EXPECT_TRUE(confirmed[c] == kSaves || confirmed[c] == 0) << "process " << c;
        if (confirmed[c] != kSaves) continue;
        for (int n = 0; n < kSaves; ++n)
            ASSERT_EQ(store.LoadInt(fmt::format("p{}-{}", c, n), -1), n) << "process " << c;
    }
    EXPECT_GT(std::max(confirmed[0], confirmed[1]), 0);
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

INSTANTIATE_TEST_SUITE_P(Folders, SavedValuesFailedWrite,
                         ::testing::Values(BrokenFolder{"FolderIsAFile", false,
                                                        [](const fs::path& root) {
                                                            WriteFile(root / "data",
                                                                      "a file, not a folder");
                                                            return root / "data";
                                                        }},
                                           BrokenFolder{"ReadOnlyFolder", true,
                                                        [](const fs::path& root) {
                                                            fs::path folder =
                                                                SavedWithOldValue(root / "data");
                                                            fs::permissions(
                                                                folder, fs::perms::owner_read |
                                                                            fs::perms::owner_exec);
                                                            return folder;
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    EXPECT_THAT(FilesMatching(folder, ".tmp-"), IsEmpty());
}

TEST(SavedValues, NoTemporaryFileToBeMadeLeavesTheOldFileAndReportsFailure) {
    const fs::path folder = SavedWithOldValue(TestFolder());
    const std::string before = ReadFile(folder / SavedValues::kFileName);

    // With every file descriptor the process may have in use, no temporary file can be opened,
    // for root as well.
    int status = InChild([&] {
        CapturedLog log;
        SavedValues store(folder);
        const int lowestFree = dup(0);
        close(lowestFree);
        rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
        setrlimit(RLIMIT_NOFILE, &limit);
        if (store.SaveInt("episode", 2)) return 1;
        if (store.LoadInt("episode") != 2) return 2;
        auto errors = log.Lines(LogLevel::Error);
        if (errors.size() != 1 || errors[0].find("cannot create") == std::string::npos) return 3;
        return 0;
    });
    EXPECT_EQ(status, 0) << "1: reported success, 2: value lost, 3: not one line naming the cause";
    EXPECT_EQ(ReadFile(folder / SavedValues::kFileName), before);
    EXPECT_THAT(FilesMatching(folder, ".tmp-"), IsEmpty());
}

// The game's settings, saved as texts that say which save wrote them: the save's number and a
// filler whose length changes from save to save, so that kills land at every point of files of
// many sizes.
constexpr const char* kSettings[] = {"volume", "sens", "toggle", "LanguageCode"};
constexpr int kSettingCount = 4;

std::string Setting(int n) {
    return fmt::format("{}:{}", n, std::string(n * 37 % 4000, char('a' + n % 26)));
}

// The number of the save that wrote a setting, or -1 when it is not one Setting() makes.
int SettingIndex(const std::string& text) {
    int n = -1;
    try {
        n = std::stoi(text);
    } catch (const std::exception&) {
        return -1;
    }
    return n >= 0 && text == Setting(n) ? n : -1;
}

TEST(SavedValuesDurability, AThousandKillsWhileSavingLoseNoSaveThatReturned) {
    const fs::path folder = TestFolder();
    std::mt19937 random(1847);
    // For each setting, the last save of it that the child confirmed before it was killed.
    int confirmed[kSettingCount] = {-1, -1, -1, -1};
    int killedMidSave = 0;
    constexpr int kKills = 1000;
    for (int round = 0; round < kKills; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        if (child == 0) {
            close(pipeFds[0]);
            QuietLog quiet;
            SavedValues store(folder);
            int n = 0;
            for (const char* key : kSettings)
                n = std::max(n, SettingIndex(store.LoadText(key)) + 1);
            for (;; ++n) {
                if (!store.SaveText(kSettings[n % kSettingCount], Setting(n))) _exit(2);
                if (write(pipeFds[1], &n, sizeof n) != sizeof n) _exit(1);
            }
        }
        close(pipeFds[1]);
        // Let the child confirm a few saves, then kill it a varying way into the next ones.
        const int saves = static_cast<int>(random() % 4) + 1;
        for (int i = 0; i < saves; ++i) {
            int n = -1;
            ASSERT_EQ(read(pipeFds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n))
                << "round " << round << ": the saving child died on its own";
            confirmed[n % kSettingCount] = n;
        }
        volatile unsigned spin = 0;
        for (unsigned i = random() % 2000000; i > 0; --i) spin = spin + 1;
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(pipeFds[0]);
        // A kill between making the temporary file and renaming it leaves the file behind.
        killedMidSave += !FilesMatching(folder, ".tmp-").empty();

        CapturedLog log;
        SavedValues store(folder);
        for (int k = 0; k < kSettingCount; ++k) {
            const int found = SettingIndex(store.LoadText(kSettings[k]));
            ASSERT_GE(found, confirmed[k])
                << "round " << round << ": a confirmed save of " << kSettings[k] << " was lost";
        }
        ASSERT_TRUE(log.Lines(LogLevel::Error).empty()) << log.Lines(LogLevel::Error)[0];
        ASSERT_TRUE(FilesMatching(folder, ".corrupt-").empty()) << "round " << round;
        ASSERT_TRUE(FilesMatching(folder, ".tmp-").empty()) << "round " << round;
    }
    RecordProperty("kills_mid_save", killedMidSave);
    std::printf("%d kills, %d of them between a save's temporary file and its rename\n", kKills,
                killedMidSave);
    // Otherwise the kills missed the moment this is about.
    EXPECT_GT(killedMidSave, 0);
}

}  // namespace
}  // namespace engine::services
