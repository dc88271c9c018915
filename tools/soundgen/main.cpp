// soundgen: renders sound recipes (content/sounds/*.json) to 16-bit WAV files.
//
//   soundgen [--out DIR] RECIPE.json...
//
// Each recipe gives DIR/<name>.wav, or DIR/<name>_1.wav ... for a recipe with variants. Every
// recipe is tried even when one fails, so one run reports every broken recipe; the exit code is
// non-zero if any failed.

#include <fmt/format.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/soundgen/RecipeReader.h"
#include "tools/soundgen/Renderer.h"
#include "tools/soundgen/WavFile.h"

namespace {

constexpr std::string_view kUsage =
    "usage: soundgen [--out DIR] RECIPE.json...\n"
    "Renders each sound recipe to DIR/<name>.wav (DIR defaults to the current folder).\n";

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace tools::soundgen;

    fs::path out = ".";
    std::vector<fs::path> recipes;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            fmt::print("{}", kUsage);
            return 0;
        }
        if (arg == "--out") {
            if (i + 1 == argc) {
                fmt::print(stderr, "soundgen: --out needs a folder\n{}", kUsage);
                return 2;
            }
            out = argv[++i];
        } else if (arg.starts_with("--")) {
            fmt::print(stderr, "soundgen: unknown option {}\n{}", arg, kUsage);
            return 2;
        } else {
            recipes.emplace_back(arg);
        }
    }
    if (recipes.empty()) {
        fmt::print(stderr, "soundgen: no recipes given\n{}", kUsage);
        return 2;
    }

    int failures = 0;
    for (const fs::path& path : recipes) {
        try {
            const Recipe recipe = ReadRecipeFile(path);
            fs::create_directories(out);
            for (const RenderedSound& sound : RenderRecipe(recipe)) {
                WriteWav(out / (sound.name + ".wav"), sound.audio);
            }
        } catch (const std::exception& e) {
            fmt::print(stderr, "soundgen: {}\n", e.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
