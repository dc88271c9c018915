// A broken recipe stops with a message that names the file, the path of the field inside the
// recipe and what to do; the command-line tool then exits non-zero and writes nothing for it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "tests/tools/RecipeFixtures.h"
#include "tools/soundgen/RecipeError.h"

namespace tools::soundgen {
namespace {

// One row of the table below: a faulty recipe and what its error must say. `path` is compared for
// equality, while `problem` and `fix` are searched for as substrings, so the rest of the wording
// can change without touching the table.
struct BadRecipe {
    const char* what;
    std::string json;
    std::string path;     // The field the message must point at
    std::string problem;  // Words the message must contain
    std::string fix;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadRecipe. Without it a failing row would be shown as raw bytes.
void PrintTo(const BadRecipe& c, std::ostream* os) {
    *os << c.what;
}

// A valid layer for rows whose fault lies elsewhere. It has to stay above kBadRecipes: both are
// built at start-up in order of definition, and some rows splice this string in.
const std::string kSine = R"({"source": {"type": "sine", "freq": 440}})";

const BadRecipe kBadRecipes[] = {
    {"unknown generator",
     R"({"length": 1, "layers": [{"source": {"type": "sinus", "freq": 440}}]})",
     "layers[0].source.type", "unknown generator \"sinus\"", "use one of: noise, sine"},
    {"missing field", R"({"length": 1, "layers": [{"source": {"type": "saw"}}]})",
     "layers[0].source.freq", "missing field", "add \"freq\""},
    {"missing length", R"({"layers": [)" + kSine + "]}", "length", "missing field",
     "add \"length\""},
    {"value out of range",
     R"({"length": 1, "layers": [{"source": {"type": "noise"}, "filters": [{"type": "lowpass", "cutoff": 30000}]}]})",
     "layers[0].filters[0].cutoff", "30000 is out of range", "from 10 to 20000 Hz"},
    {"out of range inside breakpoints",
     R"({"length": 1, "layers": [{"source": {"type": "sine", "freq": {"points": [[0, 100], [0.5, 0]]}}}]})",
     "layers[0].source.freq.points[1][1]", "0 is out of range", "from 1 to 20000 Hz"},
    {"wrong type", R"({"length": "long", "layers": [)" + kSine + "]}", "length",
     "expected a number", "write a number"},
    {"misspelt field", R"({"length": 1, "layers": [{"source": {"type": "noise"}, "gian_db": -3}]})",
     "layers[0].gian_db", "unknown field", "gain_db"},
    {"random range upside down",
     R"({"length": 1, "layers": [{"source": {"type": "sine", "freq": {"random": [900, 300]}}}]})",
     "layers[0].source.freq.random", "starts above its end", "lower end first"},
    {"points out of time order",
     R"({"length": 1, "layers": [{"source": {"type": "noise"}, "envelope": {"type": "points", "points": [[0, 0], [0.5, 1], [0.2, 0]]}}]})",
     "layers[0].envelope.points[2]", "comes after", "time order"},
    {"crossfade longer than half the loop",
     R"({"length": 1, "loop": {"crossfade": 0.8}, "layers": [)" + kSine + "]}", "loop.crossfade",
     "more than half", "at most 0.5 s"},
    {"grain without an end",
     R"({"length": 1, "layers": [{"grains": {"rate": 10, "layer": {"source": {"type": "noise"}}}}]})",
     "layers[0].grains.layer", "a grain needs an end", "\"length\""},
    {"layer that makes no sound", R"({"length": 1, "layers": [{"gain_db": -3}]})", "layers[0]",
     "makes no sound", "\"source\""},
    {"unknown effect in a nested layer",
     R"({"length": 1, "layers": [{"layers": [{"source": {"type": "noise"}, "effects": [{"type": "chorus"}]}]}]})",
     "layers[0].layers[0].effects[0].type", "unknown effect \"chorus\"", "reverb"},
    {"both at and repeat",
     R"({"length": 1, "layers": [{"source": {"type": "noise"}, "at": 0, "repeat": {"count": 2, "every": 0.1}}]})",
     "layers[0].repeat", "not both", "keep one"},
};

// The table rows run as the suite Recipes/RecipeErrors. The prefix keeps them apart from the plain
// TESTs below, which form a suite of their own called RecipeErrors.
class RecipeErrors : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(RecipeErrors, NameFileFieldAndFix) {
    const BadRecipe& c = GetParam();
    try {
        fixtures::Fixture(c.json);
        // FAIL returns from the test instead of throwing, so the handler below does not catch it.
        FAIL() << "the recipe was accepted";
    } catch (const RecipeError& e) {
        const std::string message = e.what();
        EXPECT_EQ(e.file(), "fixture.json");
        EXPECT_EQ(e.path(), c.path) << message;
        // With start position 0, rfind can match at the very beginning and nowhere else, which
        // makes this a starts-with check. For the missing length the message has to open with
        // "fixture.json: length: ".
        EXPECT_EQ(message.rfind("fixture.json: " + c.path + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        EXPECT_NE(message.find(c.fix), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Recipes, RecipeErrors, ::testing::ValuesIn(kBadRecipes));

TEST(RecipeErrors, SyntaxErrorsGiveTheLineAndColumn) {
    try {
        fixtures::Fixture("{\n  \"length\": 1,\n  \"layers\": [}\n}");
        FAIL() << "the recipe was accepted";
    } catch (const RecipeError& e) {
        EXPECT_NE(std::string(e.what()).find("fixture.json: not valid JSON at line 3, column 14"),
                  std::string::npos)
            << e.what();
    }
}

TEST(RecipeErrors, FileNamesMustBeSoundNames) {
    // The JSON has a length and a noise layer, as the accepted "step" recipe below does, so the
    // rejection has to come from the name with its capitals and space.
    EXPECT_THROW(ParseRecipe(R"({"length": 1, "layers": [{"source": {"type": "noise"}}]})",
                             "Door Creak.json", "Door Creak"),
                 RecipeError);
}

// Runs the tool; returns its exit code and leaves its standard error in `err`.
int RunSoundgen(const std::filesystem::path& folder, const std::string& args, std::string& err) {
    const auto errFile = folder / "stderr.txt";
    // `args` goes to the shell as it stands, so callers must quote their own paths, as Write and
    // Out do.
    const std::string command =
        std::string("\"") + SOUNDGEN_EXECUTABLE + "\" " + args + " 2> \"" + errFile.string() + "\"";
    // system() waits for the command, so the error file is complete before it is read. It returns
    // a wait status, not an exit code, hence the macros below. The -1 for an abnormal end matches
    // none of the codes the tests expect.
    const int status = std::system(command.c_str());
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    err = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Cli : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder per test: CTest runs them side by side.
        folder_ = fixtures::OutputFolder() / "cli" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run could satisfy the checks that a .wav exists, or break those
        // that it does not.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "out");
    }

    std::string Write(const std::string& name, const std::string& json) {
        const auto path = folder_ / (name + ".json");
        // The temporary stream closes at the end of this statement, so the recipe is fully written
        // before the tool is started.
        std::ofstream(path) << json;
        return "\"" + path.string() + "\"";
    }

    std::string Out() const { return "--out \"" + (folder_ / "out").string() + "\" "; }

    std::filesystem::path folder_;
};

// The bad recipe comes first on the command line, so a tool that stopped at its first error would
// leave good_tone.wav unwritten. One failure is enough for exit code 1, even though the other
// recipe rendered.
TEST_F(Cli, ReportsEveryBadRecipeAndStillRendersTheGoodOnes) {
    const std::string bad =
        Write("bad_gate", R"({"length": 1, "layers": [{"source": {"type": "sinus"}}]})");
    const std::string good = Write(
        "good_tone", R"({"length": 0.2, "layers": [{"source": {"type": "sine", "freq": 300}}]})");
    std::string err;
    EXPECT_EQ(RunSoundgen(folder_, Out() + bad + " " + good, err), 1);
    EXPECT_NE(err.find("bad_gate.json: layers[0].source.type: unknown generator"),
              std::string::npos)
        << err;
    EXPECT_TRUE(std::filesystem::exists(folder_ / "out" / "good_tone.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out" / "bad_gate.wav"));
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "out")) {
        EXPECT_NE(entry.path().extension(), ".part") << "a partial file was left behind";
    }
}

// Variant numbers start at 1 and become a suffix; good_tone above, which sets no variant count,
// keeps its bare name.
TEST_F(Cli, WritesOneFilePerVariant) {
    const std::string recipe = Write(
        "step", R"({"length": 0.2, "variants": 2, "layers": [{"source": {"type": "noise"}}]})");
    std::string err;
    EXPECT_EQ(RunSoundgen(folder_, Out() + recipe, err), 0) << err;
    EXPECT_TRUE(std::filesystem::exists(folder_ / "out" / "step_1.wav"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "out" / "step_2.wav"));
}

// Exit code 2 sets a wrong command line apart from 1, a recipe that failed.
TEST_F(Cli, RefusesToRunWithoutRecipes) {
    std::string err;
    EXPECT_EQ(RunSoundgen(folder_, Out(), err), 2);
    EXPECT_NE(err.find("usage"), std::string::npos);
}

}  // namespace
}  // namespace tools::soundgen
