#pragma once
// Reading recipes: JSON in, a checked Recipe out. Every field is checked against what it may
// hold, and unknown fields are refused so a misspelt one cannot pass unnoticed. A wrong field
// stops the read with a RecipeError naming the file, the field's path and what to do.

#include <filesystem>
#include <string>
#include <string_view>

#include "tools/soundgen/Recipe.h"

namespace tools::soundgen {

// The sound's name is the file's stem.
Recipe ReadRecipeFile(const std::filesystem::path& path);

// `file` names the recipe in messages; `name` is the sound's name.
Recipe ParseRecipe(std::string_view text, const std::string& file, const std::string& name);

}  // namespace tools::soundgen
