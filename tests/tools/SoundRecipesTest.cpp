// Every recipe in content/sounds, as the build renders it: it reads, renders to the same bytes
// every time, lasts as long as it says, stays below full scale at the peak it asks for, and
// loops join without a seam. Each render is also drawn as a spectrogram for a person to check.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/tools/RecipeFixtures.h"
#include "tests/tools/SoundMeasures.h"
#include "tests/tools/SoundPicture.h"
#include "tools/soundgen/WavFile.h"

namespace tools::soundgen {
namespace {

using fixtures::OutputFolder;
using fixtures::ReadRecipe;
using fixtures::RecipeNames;

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class EveryRecipe : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryRecipe, RendersTheSameBytesAtItsLengthAndPeak) {
    const Recipe recipe = ReadRecipe(GetParam());
    const auto frames = static_cast<std::size_t>(std::llround(recipe.length * kSampleRate));
    for (int v = 1; v <= recipe.variants; ++v) {
        const std::string name = VariantName(recipe, v);
        SCOPED_TRACE(name);
        const auto first = OutputFolder() / (name + ".wav");
        const auto second = OutputFolder() / (name + ".again.wav");
        WriteWav(first, RenderVariant(recipe, v));
        WriteWav(second, RenderVariant(recipe, v));
        EXPECT_EQ(FileBytes(first), FileBytes(second));
        std::filesystem::remove(second);

        const Audio audio = measure::ReadWav(first);
        EXPECT_EQ(audio.channels, recipe.channels);
        EXPECT_EQ(audio.Frames(), frames);
        const double peak = measure::Peak(audio);
        EXPECT_LE(peak, 0.99);
        EXPECT_NEAR(20.0 * std::log10(peak), recipe.peakDb, 0.01);
        EXPECT_TRUE(
            measure::WriteSpectrogram(measure::Mono(audio), OutputFolder() / (name + ".png")));
    }
}

// The game decides whether to loop a sound from its name.
TEST_P(EveryRecipe, LoopsExactlyWhenItsNameSaysSo) {
    const Recipe recipe = ReadRecipe(GetParam());
    EXPECT_EQ(recipe.loop.has_value(), EndsWith(recipe.name, "_loop"));
}

INSTANTIATE_TEST_SUITE_P(Sounds, EveryRecipe, ::testing::ValuesIn(RecipeNames()),
                         [](const auto& info) { return info.param; });

std::vector<std::string> LoopNames() {
    std::vector<std::string> loops;
    for (const std::string& name : RecipeNames()) {
        if (EndsWith(name, "_loop")) loops.push_back(name);
    }
    return loops;
}

class LoopRecipe : public ::testing::TestWithParam<std::string> {};

TEST_P(LoopRecipe, JoinsEndToStartWithoutASeam) {
    const Recipe recipe = ReadRecipe(GetParam());
    const measure::Signal s = measure::Mono(RenderVariant(recipe, 1));
    // The step across the join is no bigger than steps within the sound, and the loudness on
    // either side of it matches.
    EXPECT_LT(measure::LoopJoinStep(s), 4.0);
    EXPECT_LT(measure::LoopJoinLevelChange(s), 0.35);
}

INSTANTIATE_TEST_SUITE_P(Sounds, LoopRecipe, ::testing::ValuesIn(LoopNames()),
                         [](const auto& info) { return info.param; });

TEST(SoundList, ReadmeListsEverySound) {
    std::ifstream in(std::filesystem::path(VORGATHA_CONTENT_DIR) / ".." / "tools" / "soundgen" /
                     "README.md");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& name : RecipeNames()) {
        EXPECT_NE(text.str().find("`" + name + "`"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace tools::soundgen
