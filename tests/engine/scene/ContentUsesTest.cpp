/*
 * Checks what can be learned from scene content and registered types without building a world:
 * which terms they use, and whether the tagged objects that components search for at the start are
 * there. RegisterTypes() describes two small component classes to the process-wide TypeRegistry,
 * and the fixture gives each test an empty content folder. Scene() writes JSON there and reads it
 * back as a SceneDesc, which goes to TermsUsedBy() or CheckTagSearches(); TermsUsedByCode() needs
 * no scene. The expected texts hold line numbers, so the line breaks inside the JSON strings are
 * part of the tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/ContentUses.h"

namespace engine::test {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A sign with a caption that has a default, a note that has none, and a reader found by tag
// unless the scene names one.
class Sign : public Component {
  public:
    // A scene that leaves this out still uses the term "sign", reported as the default. The empty
    // default of the note below is no term and is not reported.
    std::string caption = "sign";
    std::string note;
    // A path given in the scene ends the search for the tag, even one that leads nowhere; null
    // does not, as the object "Other" in a case below shows.
    Ref<GameObject> reader{"reader"};
};
// Inherits the term fields and the search, and always looks for a lantern too.
class PorchSign : public Sign {};

// The registry outlives a single test, so the types go in once per process. Tests call this
// themselves, so any of them can run alone or in any order.
void RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = TypeRegistry::Get();
    r.Class<Sign>("Sign")
        .TermField("caption", &Sign::caption)
        .TermField("note", &Sign::note)
        .Field("reader", &Sign::reader)
        .UsesTerm("read")
        .FindsTag("Reader", "reader");
    // Base<Sign>() brings in the fields, the term and the search for "Reader". The tag "Lantern"
    // is tied to no field, so no value in a scene stands in for that search.
    r.Class<PorchSign>("PorchSign").Base<Sign>().FindsTag("Lantern");
}

class ContentUses : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTypes();
        root_ = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "content-uses" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A file left from an earlier run would otherwise still be there to be read. Each test has
        // a folder under its own name.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "prefabs");
    }

    // Writes the scene with the objects given, one a line from line 2.
    SceneDesc Scene(const std::string& objects) {
        std::ofstream(root_ / "scenes/s.json") << "{\"objects\": [\n" << objects << "\n]}\n";
        SceneDesc desc = ReadScene(root_, "s");
        // A read error fails the test but does not stop it, so the checks that follow still
        // report.
        for (const ContentError& e : desc.errors) ADD_FAILURE() << e.ToString();
        return desc;
    }

    std::string File(const std::string& relative) const { return (root_ / relative).string(); }

    std::filesystem::path root_;
};

// Both texts must match exactly. The listener is given the actual pair, so a failure shows which
// term and place came instead.
MATCHER_P2(Use, term, where, "") {
    *result_listener << "'" << arg.term << "' at " << arg.where;
    return arg.term == term && arg.where == where;
}

TEST_F(ContentUses, EveryTermFieldIsToldWithTheLineThatSetsItOrItsClassDefault) {
    std::ofstream(root_ / "prefabs/porch.json") << R"({"object": {"name": "Porch", "children": [
  {"name": "Board", "components": [{"type": "PorchSign", "caption": "porch"}]}
]}})";
    const SceneDesc scene = Scene(
        R"({"name": "Gate", "components": [{"type": "Sign", "note": "gate"}]},)"
        "\n"
        R"({"prefab": "porch", "name": "Front"},)"
        "\n"
        R"({"prefab": "porch", "name": "Back", "set": {"Board": {"PorchSign": {"note": "back"}}}},)"
        "\n"
        R"({"name": "Blank", "components": [{"type": "Sign", "caption": ""}]})");
    const std::string s = File("scenes/s.json");
    const std::string porch = File("prefabs/porch.json");
    EXPECT_THAT(
        TermsUsedBy(scene),
        UnorderedElementsAre(
            Use("sign", s + ":2: /Gate: Sign.caption (its default)"),
            Use("gate", s + ":2: /Gate: Sign.note"),
            Use("porch", porch + ":2: /Front/Board: PorchSign.caption (placed at " + s + ":3)"),
            Use("porch", porch + ":2: /Back/Board: PorchSign.caption (placed at " + s + ":4)"),
            Use("back", s + ":4: /Back/Board: PorchSign.note")));
}

// Reading the scene has to accept the 7 without an error, or Scene() would fail the test.
TEST_F(ContentUses, AFieldSetToWhatIsNoTermIsLeftToTheReader) {
    // Neither the number nor the default it leaves in place is a term this scene uses.
    EXPECT_THAT(
        TermsUsedBy(Scene(R"({"name": "Odd", "components": [{"type": "Sign", "caption": 7}]})")),
        IsEmpty());
}

// A plain TEST has no SetUp() to register the types, and it needs a suite name of its own because
// a suite cannot mix fixtures.
TEST(ContentUsesOfCode, TermsLookedUpByNameAreToldWithTheirClass) {
    RegisterTypes();
    const std::vector<TermUse> uses = TermsUsedByCode();
    // Only asks that the entry is among the others, as the registry is shared by the whole
    // process.
    EXPECT_THAT(uses, Contains(Use("read", "the code of Sign")));
    EXPECT_EQ(
        std::count_if(uses.begin(), uses.end(), [](const TermUse& u) { return u.term == "read"; }),
        1)
        << "a class that inherits the code does not use its terms again";
}

TEST_F(ContentUses, ATagSearchedForNeedsAnObjectCarryingItSwitchedOn) {
    struct Case {
        const char* what;
        const char* objects;
        const char* problem;  // "" for none
    };
    const std::string s = File("scenes/s.json");
    for (const Case& c : {
             Case{"found",
                  R"({"name": "Sign", "components": [{"type": "Sign"}]},
                     {"name": "Reader", "tag": "Reader"})",
                  ""},
             Case{"the scene names the reader, so nobody searches",
                  R"({"name": "Sign", "components": [{"type": "Sign", "reader": "/Nobody"}]})", ""},
             Case{"a sign switched off looks once switched on, when the reader may be too",
                  R"({"name": "Sign", "active": false, "components": [{"type": "Sign"}]},
                     {"name": "Reader", "tag": "Reader", "active": false})",
                  ""},
             Case{"nobody carries the tag",
                  R"({"name": "Sign", "components": [{"type": "Sign"}]},
                     {"name": "Other", "components": [{"type": "Sign", "reader": null}]})",
                  ":2: /Sign: Sign looks for the object tagged \"Reader\" when it starts, but the "
                  "scene s has none: tag the object it needs \"Reader\" and leave it switched on "
                  "(Sign on /Other look for it too)"},
             Case{"the tagged object is under one switched off",
                  R"({"name": "Sign", "components": [{"type": "Sign"}]},
                     {"name": "Shed", "active": false, "children": [{"name": "R", "tag": "Reader"}]})",
                  ":2: /Sign: Sign looks for the object tagged \"Reader\" when it starts, but in "
                  "the scene s the one there, /Shed/R, is switched off as the scene loads: tag the "
                  "object it needs \"Reader\" and leave it switched on"},
             Case{"a subclass searches as its base does, and for its own tag",
                  R"({"name": "Porch", "components": [{"type": "PorchSign"}]},
                     {"name": "Reader", "tag": "Reader"})",
                  ":2: /Porch: PorchSign looks for the object tagged \"Lantern\" when it starts, "
                  "but the scene s has none: tag the object it needs \"Lantern\" and leave it "
                  "switched on"},
         }) {
        SCOPED_TRACE(c.what);
        const std::vector<ContentError> problems = CheckTagSearches(Scene(c.objects));
        if (*c.problem == '\0') {
            EXPECT_THAT(problems, IsEmpty());
        } else {
            // Stops the test here if the count is wrong, since the next line reads the first
            // entry.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].ToString(), s + c.problem);
        }
    }
}

// Six signs seek one tag: S0 gives the problem its place, S1 to S3 are named, and the remaining
// two are only counted.
TEST_F(ContentUses, ManySeekersOfOneTagAreOneProblemThatCountsTheRest) {
    std::string objects;
    for (int i = 0; i < 6; ++i)
        objects += std::string(i ? ",\n" : "") + "{\"name\": \"S" + std::to_string(i) +
                   "\", \"components\": [{\"type\": \"Sign\"}]}";
    const std::vector<ContentError> problems = CheckTagSearches(Scene(objects));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0].message,
                ::testing::EndsWith("(Sign on /S1, Sign on /S2, Sign on /S3 and 2 more look for "
                                    "it too)"));
}

}  // namespace
}  // namespace engine::test
