/*
 * Checks which links are let through and how one is handed to the program that opens it.
 * RefuseLink returns nothing for a link it accepts, and Open returns the process id of the opener
 * it started, or nothing, leaving the caller to wait for that process. The same two lists of links
 * are tried against the check alone and against a real start, where a recording script shows what
 * the opener received.
 */
#include "engine/services/LinkOpener.h"

#include "ServicesTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

namespace engine::services {
namespace {

namespace fs = std::filesystem;
using testing::CapturedLog;
using testing::ReadFile;
using testing::TestFolder;
using testing::WriteFile;

// Links a shell would take apart. None may reach a shell; each is passed whole or refused.
const char* const kHostileButValidLinks[] = {
    "https://example.org/$(touch${IFS}pwned)",
    "https://example.org/`touch${IFS}pwned`",
    "https://example.org/a;touch${IFS}pwned",
    "https://example.org/?a=1&b=2&&touch${IFS}pwned",
    "https://example.org/'\"quoted\"'",
    "https://example.org/|cat>pwned",
    "HTTP://EXAMPLE.ORG/*",
};

// A leading dash could be read as an option by the opener, other schemes and missing hosts are not
// web links, and a line break would also split the log line that reports the refusal.
const char* const kRefusedLinks[] = {
    "-https://example.org/",
    "--help",
    "ftp://example.org/file",
    "file:///etc/passwd",
    "javascript:alert(1)",
    "mailto:someone@example.org",
    "example.org",
    "https://",
    "https:///etc/passwd",
    "https://example.org/a b",
    "https://example.org/\ntouch pwned",
    "https://example.org/\r",
    "https://example.org/\t",
    "",
};

TEST(LinkOpener, AllowsOnlyWebLinksWithAHost) {
    for (const char* link : kHostileButValidLinks)
        EXPECT_EQ(RefuseLink(link), std::nullopt) << link;
    for (const char* link : kRefusedLinks) EXPECT_NE(RefuseLink(link), std::nullopt) << link;
}

TEST(LinkOpener, TheLinkIsTheOpenersOneArgument) {
    // With no name given, the opener is xdg-open.
    LinkOpener opener;
    for (const char* link : kHostileButValidLinks) {
        EXPECT_THAT(opener.Arguments(link), ::testing::ElementsAre("xdg-open", link));
    }
}

// Puts a stand-in opener first on PATH for one test: a script that writes each argument it gets,
// ended by a NUL, to the file named in RECORD_ARGS_TO.
class StandInOpener : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = TestFolder();
        fs::create_directories(folder_ / "bin");
        WriteFile(
            folder_ / "bin" / "record-args",
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$RECORD_ARGS_TO\"\n");
        // Without execute permission the script could not be started.
        fs::permissions(folder_ / "bin" / "record-args", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // PATH may be unset, and a string cannot be built from null. The value is copied before
        // setenv changes the variable, since the pointer from getenv need not stay valid after
        // that.
        oldPath_ = path ? path : "";
        setenv("PATH", ((folder_ / "bin").string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        unsetenv("RECORD_ARGS_TO");
    }

    // What the stand-in received for `link`, or nothing when it was not started.
    std::optional<std::string> Open(LinkOpener& opener, const char* link) {
        const fs::path record = folder_ / "record";
        // A record left by the previous link would otherwise pass for this one's.
        fs::remove(record);
        // Set before the start, so that the child inherits it.
        setenv("RECORD_ARGS_TO", record.c_str(), 1);
        std::optional<pid_t> pid = opener.Open(link);
        if (!pid) return std::nullopt;
        int status = 0;
        // Waiting lets the script finish writing before the record is read, and it also reaps the
        // child.
        EXPECT_EQ(waitpid(*pid, &status, 0), *pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return ReadFile(record);
    }

    fs::path folder_;
    std::string oldPath_;
};

TEST_F(StandInOpener, ReceivesHostileLinksWholeAsOneArgument) {
    LinkOpener opener("record-args");
    for (const char* link : kHostileButValidLinks) {
        // The script ends each argument with a NUL, so a single NUL at the very end means one
        // argument; a link split in two would have another in the middle.
        EXPECT_EQ(Open(opener, link), std::string(link) + '\0') << link;
    }
    EXPECT_FALSE(fs::exists("pwned")) << "a link was run by a shell";
}

TEST_F(StandInOpener, IsNeverStartedForARefusedLink) {
    CapturedLog log;
    LinkOpener opener("record-args");
    for (const char* link : kRefusedLinks) {
        EXPECT_EQ(Open(opener, link), std::nullopt) << link;
        // Open has already removed any older record, so a file here would mean that the opener ran
        // for this link.
        EXPECT_FALSE(fs::exists(folder_ / "record")) << link;
    }
    // One line for each refused link, the empty one included.
    EXPECT_EQ(log.Lines().size(), std::size(kRefusedLinks));
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << "a refused link stays on its log line";
    }
}

TEST(LinkOpener, AMissingOpenerIsReportedNotStarted) {
    CapturedLog log;
    LinkOpener opener("no-such-link-opener-anywhere");
    // The failed start has to reach the caller as a missing process id, not just end a child
    // unseen.
    EXPECT_EQ(opener.Open("https://example.org/"), std::nullopt);
    EXPECT_THAT(log.Lines(LogLevel::Error),
                ::testing::ElementsAre(::testing::HasSubstr("no-such-link-opener-anywhere")));
}

}  // namespace
}  // namespace engine::services
