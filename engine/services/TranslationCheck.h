#pragma once
// The content checker's view of the translation tables: every problem of every table at once, so
// that one run of the checker shows a translator all there is to fix.

#include <filesystem>
#include <string>
#include <vector>

namespace engine::services {

// Checks that every shipped language has a readable table of text terms and that each has every
// term English has. Returns one line per problem, "path:line: what" or "path: what"; empty when
// all is well.
std::vector<std::string> CheckTranslations(const std::filesystem::path& folder);

}  // namespace engine::services
