// The command line: every number is bounded and every name given, with a message that names the
// limit; what a person typed is echoed in bounded form.

#include "app/CommandLine.h"
#include "app/Runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

using ::testing::HasSubstr;

std::string ErrorOf(std::vector<std::string> args) {
    args.insert(args.begin(), "vorgatha");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    Options options;
    std::string error;
    if (ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, error)) return "";
    return error;
}

TEST(CommandLine, RefusesNumbersBeyondTheirLimits) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        // A billion seconds never ended; infinity drew one frame.
        {{"--screenshot", "a.png", "--after", "1e9"},
         R"(--after takes seconds from 0 to 3600, not "1e9")"},
        {{"--screenshot", "a.png", "--after", "inf"},
         R"(--after takes seconds from 0 to 3600, not "inf")"},
        {{"--screenshot", "a.png", "--after", "nan"},
         R"(--after takes seconds from 0 to 3600, not "nan")"},
        {{"--screenshot", "a.png", "--after", "-0.5"},
         R"(--after takes seconds from 0 to 3600, not "-0.5")"},
        {{"--fps", "0"}, R"(--fps takes a whole number from 1 to 1000, not "0")"},
        {{"--fps", "99999999999999999999"},
         R"(--fps takes a whole number from 1 to 1000, not "99999999999999999999")"},
        {{"--size", "16x8193"},
         R"(--size takes WIDTHxHEIGHT in pixels from 16 to 8192, such as 1280x720, not "16x8193")"},
        {{"--seed", "-1"}, R"(--seed takes a whole number of 0 or more, not "-1")"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.args), c.error) << c.args.back();

    EXPECT_EQ(
        ErrorOf({"--screenshot", "a.png", "--after", "3600", "--fps", "1000", "--size", "8192x16"}),
        "")
        << "the limits themselves are allowed";
}

TEST(CommandLine, RefusesAnEmptyNameRatherThanUseTheDefault) {
    // --data-dir "" used to mean the player's real data folder.
    for (const char* option : {"--data-dir", "--content", "--events", "--scene", "--play",
                               "--screenshot", "--system-language"}) {
        EXPECT_EQ(ErrorOf({"--headless", "--play", "x.play", option, ""}),
                  std::string(option) + " needs a value, not an empty one; see vorgatha --help");
    }
}

TEST(CommandLine, EchoesALongArgumentCut) {
    const std::string huge = "--" + std::string(10000, 'a');
    const std::string error = ErrorOf({huge});
    EXPECT_THAT(error, HasSubstr("unknown argument \"--aaaa"));
    EXPECT_THAT(error, HasSubstr("…\" (10002 bytes); see vorgatha --help"));
    EXPECT_LT(error.size(), 200u);
}

// A folder name the system refuses (too long) threw out of the search for the content.
TEST(CommandLine, AContentFolderTheSystemRefusesIsAClearError) {
    std::string error;
    EXPECT_TRUE(FindContentRoot("/bin/vorgatha", std::string(10000, 'a'), error).empty());
    EXPECT_THAT(error, HasSubstr("--content aaaa"));
    EXPECT_THAT(error,
                HasSubstr("… (10000 bytes) is not a content folder (it has no scenes/ folder)"));
    EXPECT_LT(error.size(), 300u);
}

}  // namespace
}  // namespace app
