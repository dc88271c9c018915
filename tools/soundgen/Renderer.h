#pragma once
// Renders a recipe to finished sounds.

#include <string>
#include <vector>

#include "tools/soundgen/Audio.h"
#include "tools/soundgen/Recipe.h"

namespace tools::soundgen {

struct RenderedSound {
    std::string name;
    Audio audio;
};

// The name the game loads the sound by: the recipe's name, with _1, _2 ... when the recipe
// asks for variants.
std::string VariantName(const Recipe& recipe, int variant);

// Renders variant 1..recipe.variants. Throws RecipeError when the mix comes out silent or
// not finite, rather than writing a sound that is not one.
Audio RenderVariant(const Recipe& recipe, int variant);

std::vector<RenderedSound> RenderRecipe(const Recipe& recipe);

}  // namespace tools::soundgen
