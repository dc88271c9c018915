/*
 * Runs the application's services headless, so that links and review requests end as lines in an
 * event log instead of on the desktop. The advertising id is answered through the main-thread
 * queue, so a test has to pump before it can look at the answer. What must last from one
 * Application to the next is kept in a file in the data folder, and the tests damage that file to
 * see it replaced.
 */
#include "engine/services/Application.h"

#include "ServicesTestSupport.h"
#include "engine/services/AdvertisingId.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace engine::services {
namespace {

namespace fs = std::filesystem;
using testing::CapturedLog;
using ::testing::ElementsAre;
using testing::ReadFile;
using testing::TestFolder;
using testing::WriteFile;

// The options hold a pointer to the event log, so the log must outlive the Application made from
// them.
ApplicationOptions Headless(const fs::path& folder, EventLog& events, std::string review = {}) {
    ApplicationOptions options;
    options.dataFolder = folder;
    options.headless = true;
    options.events = &events;
    options.storeReviewLink = std::move(review);
    return options;
}

TEST(Application, AHeadlessRunRecordsLinksInsteadOfOpeningThem) {
    CapturedLog log;
    EventLog events;
    MainThreadQueue queue;
    Application app(Headless(TestFolder(), events), queue);
    EXPECT_TRUE(app.OpenLink("https://example.org/vorgatha/privacy"));
    // A refused link returns false and leaves no event, so the log below has one line.
    EXPECT_FALSE(app.OpenLink("file:///etc/passwd"));
    EXPECT_THAT(
        events.Lines(),
        ElementsAre(
            R"({"t":0.000,"frame":0,"kind":"link","url":"https://example.org/vorgatha/privacy"})"));
}

TEST(Application, TheStoreReviewRequestIsRecordedAndOpensTheLinkWhenSet) {
    EventLog events;
    MainThreadQueue queue;
    // Both applications write to the same log. The first adds the review line and then the link,
    // the second the review line alone, which gives three.
    Application withLink(Headless(TestFolder(), events, "https://example.org/review"), queue);
    withLink.RequestStoreReview();
    Application withoutLink(Headless(TestFolder(), events), queue);
    withoutLink.RequestStoreReview();
    EXPECT_THAT(
        events.Lines(),
        ElementsAre(R"({"t":0.000,"frame":0,"kind":"review"})",
                    R"({"t":0.000,"frame":0,"kind":"link","url":"https://example.org/review"})",
                    R"({"t":0.000,"frame":0,"kind":"review"})"));
}

TEST(Application, TheAdvertisingIdArrivesAtThePumpIsKeptAndNeverLoggedWhole) {
    const fs::path folder = TestFolder();
    CapturedLog log;
    EventLog events;
    MainThreadQueue queue;
    // Each call builds a new Application on the same folder, so the second answer matches the
    // first only if the id outlived the object that made it.
    auto ask = [&] {
        Application app(Headless(folder, events), queue);
        std::vector<std::string> answers;
        app.RequestAdvertisingId(
            [&](const std::string& id, bool tracking, const std::string& error) {
                EXPECT_FALSE(tracking);
                EXPECT_EQ(error, "");
                answers.push_back(id);
            });
        EXPECT_TRUE(answers.empty()) << "the answer comes through the queue";
        queue.Pump(0);
        EXPECT_EQ(answers.size(), 1u);
        // A failed EXPECT does not leave the lambda, and ASSERT cannot be used in one that returns
        // a value, so an empty list is handled here.
        return answers.empty() ? std::string() : answers[0];
    };
    const std::string id = ask();
    EXPECT_TRUE(IsAdvertisingId(id)) << id;
    EXPECT_EQ(ask(), id) << "the id is kept in the data folder";

    // Content that is not an id is replaced by a new one, not handed on to the caller.
    WriteFile(folder / AdvertisingId::kFileName, "not an id\n");
    const std::string fresh = ask();
    EXPECT_TRUE(IsAdvertisingId(fresh));
    EXPECT_NE(fresh, id);

    // Both ids are searched for whole, so a shortened form in the log would pass.
    for (const std::string& line : log.AllLines()) {
        EXPECT_EQ(line.find(id), std::string::npos) << line;
        EXPECT_EQ(line.find(fresh), std::string::npos) << line;
    }
    EXPECT_TRUE(events.Lines().empty());
}

// A named pipe where the id is kept held the first advert request until someone wrote to it.
TEST(Application, AnAdvertisingIdFileThatIsNoFileIsReplacedWithoutWaiting) {
    const fs::path folder = TestFolder();
    ASSERT_EQ(mkfifo((folder / AdvertisingId::kFileName).c_str(), 0644), 0);
    // Runs in a child so that a hang cannot stop the whole test program: the alarm ends the child
    // after ten seconds.
    const int status = testing::InChild([&] {
        alarm(10);
        CapturedLog log;
        AdvertisingId id(folder);
        if (!IsAdvertisingId(id.Get())) return 1;
        // A second object has to read the same id back, which shows that what replaced the pipe
        // keeps it.
        if (AdvertisingId(folder).Get() != id.Get()) return 2;
        return 0;
    });
    EXPECT_EQ(status, 0) << "1: no id, 2: not kept, 114: it hung";
}

TEST(Application, TheSystemLanguageGivenByTheCallerWins) {
    EventLog events;
    MainThreadQueue queue;
    ApplicationOptions options = Headless(TestFolder(), events);
    // The option is set before the Application is built, so the answer does not depend on the
    // language of the machine that runs the test.
    options.systemLanguage = ParseLanguageName("it_IT");
    EXPECT_EQ(Application(options, queue).GetSystemLanguage(), SystemLanguage::Italian);
}

}  // namespace
}  // namespace engine::services
