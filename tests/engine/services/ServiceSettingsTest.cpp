/*
 * Checks that service settings are read from JSON into links and advert values, and that bad input
 * becomes a SettingsError whose problems a person can read. Text cases go through
 * ParseServiceSettings with a made-up file name, which must come back at the front of a problem;
 * file cases go through LoadServiceSettings with a real path. ProblemsOf turns the thrown error
 * into a list, so one test can compare a whole set of problems. The first test reads the content
 * folder's own settings.json, so editing that file can make it fail.
 */
#include "engine/services/ServiceSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace engine::services {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Text that parses gives an empty list, so a test that expects problems fails on its matcher when
// bad input is accepted. An exception of another type passes through and fails the test by itself.
std::vector<std::string> ProblemsOf(std::string_view text) {
    try {
        ParseServiceSettings(text, "settings.json");
    } catch (const SettingsError& e) {
        return e.Problems();
    }
    return {};
}

TEST(ServiceSettings, TheShippedFileHasEveryLinkAndAnAdvertUnit) {
    ServiceSettings settings =
        LoadServiceSettings(std::filesystem::path(VORGATHA_CONTENT_DIR) / "settings.json");
    for (const char* name : {"vk", "facebook", "instagram", "tik_tok", "other_games", "quorvane",
                             "privacy_policy", "store_review"}) {
        EXPECT_THAT(settings.Link(name), StartsWith("https://example.org/")) << name;
    }
    EXPECT_FALSE(settings.adverts.interstitialUnitId.empty());
    EXPECT_GE(settings.adverts.fillRate, 0);
    EXPECT_LE(settings.adverts.fillRate, 1);
    EXPECT_GE(settings.adverts.loadDelay, 0);
}

TEST(ServiceSettings, ReadsLinksAndAdverts) {
    ServiceSettings settings = ParseServiceSettings(R"({
        "links": {"site": "https://example.org/", "store_review": ""},
        "adverts": {"interstitial_unit_id": "unit", "fill_rate": 0, "load_delay": 2.5}
    })",
                                                    "settings.json");
    EXPECT_EQ(settings.Link("site"), "https://example.org/");
    // Link gives empty text both for a link set to "" and for a name that is not there, so a
    // caller needs one check for either.
    EXPECT_EQ(settings.Link(ServiceSettings::kStoreReviewLink), "") << "empty means not set";
    EXPECT_EQ(settings.Link("absent"), "");
    EXPECT_EQ(settings.adverts.interstitialUnitId, "unit");
    EXPECT_EQ(settings.adverts.fillRate, 0);
    EXPECT_EQ(settings.adverts.loadDelay, 2.5);
}

TEST(ServiceSettings, ReportsEveryProblemAtOnce) {
    // Seven problems from one parse: two bad links, an empty unit id, a rate of 1.5, an unknown
    // section, and two from one misnamed key, since "delay" is unknown and "load_delay" is then
    // missing. The matcher takes them in any order but allows no extra one.
    auto problems = ProblemsOf(R"({
        "links": {"site": "ftp://example.org/", "other": 3},
        "adverts": {"interstitial_unit_id": "", "fill_rate": 1.5, "delay": 1},
        "graphics": {}
    })");
    EXPECT_THAT(problems, ::testing::UnorderedElementsAre(
                              HasSubstr("link \"site\" (ftp://example.org/): only http and https"),
                              HasSubstr("link \"other\" must be text"),
                              HasSubstr("\"interstitial_unit_id\" must be text, not empty"),
                              HasSubstr("\"fill_rate\" must be a number from 0 to 1, not 1.5"),
                              HasSubstr("unknown advert setting \"delay\""),
                              HasSubstr("advert setting \"load_delay\" is missing"),
                              HasSubstr("unknown section \"graphics\"")));
    for (const std::string& problem : problems) EXPECT_THAT(problem, StartsWith("settings.json: "));

    // When a whole section is gone, that is the one problem told for it; its settings are not
    // listed as missing too.
    EXPECT_THAT(ProblemsOf("{}"), ::testing::ElementsAre(HasSubstr("\"links\" is missing"),
                                                         HasSubstr("\"adverts\" is missing")));
    EXPECT_THAT(ProblemsOf(R"({"links": {}, "adverts": {"interstitial_unit_id": "u",
                "fill_rate": 1, "load_delay": -1}})"),
                ::testing::ElementsAre(HasSubstr("\"load_delay\" must be seconds, 0 or more")));
}

TEST(ServiceSettings, BrokenJsonNamesItsLine) {
    EXPECT_THAT(ProblemsOf("{\n  \"links\": {},\n  \"adverts\": {,\n}"),
                ::testing::ElementsAre(StartsWith("settings.json:3: bad JSON")));
    // What the parser used to throw past the reader, ending the game at every start.
    EXPECT_THAT(ProblemsOf("{\n  \"links\": {},\n  \"adverts\": {\"fill_rate\": 1e400}}"),
                ::testing::ElementsAre(
                    "settings.json:3: bad JSON: the number 1e400 is too large (numbers go up to "
                    "about 1.8e308)"));
    EXPECT_THAT(ProblemsOf("{\"links\": " + std::string(5000, '[')),
                ::testing::ElementsAre(StartsWith(
                    "settings.json:1: bad JSON: objects and lists nest more than 64 deep")));
}

// Anything can sit where the file should be; none of it is read as a stream that throws or hangs.
TEST(ServiceSettings, WhatIsNotAFileIsAClearError) {
    const auto folder = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "services" /
                        "ServiceSettings.WhatIsNotAFileIsAClearError";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "folder" / "settings.json");
    // The folder has to be cleared first: mkfifo fails when an earlier run left the name taken.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
    const struct {
        std::filesystem::path file;
        const char* problem;
    } cases[] = {
        {folder / "absent" / "settings.json", "is missing"},
        {folder / "folder" / "settings.json", "is a folder, not a file"},
        {folder / "pipe", "is a named pipe, not a file"},
    };
    for (const auto& c : cases) {
        try {
            LoadServiceSettings(c.file);
            // Reached when nothing was thrown; without it an accepted path would pass the test
            // unnoticed.
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.what(), c.file.string() + ": " + c.problem);
        }
    }
}

}  // namespace
}  // namespace engine::services
