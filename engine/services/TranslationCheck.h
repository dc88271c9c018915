#pragma once
// The content checker's view of the translation tables: every problem of every table at once, so
// that one run of the checker shows a translator all there is to fix.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine::services {

// Each term that a scene, a prefab or the code uses, with the places that use it
// ("content/scenes/Episode_1.json:88: /House/Cellar door: Doors.itemName").
using TermUses = std::map<std::string, std::set<std::string>, std::less<>>;

// Checks that every shipped language has a readable table of text terms, that each has every term
// English has, and that every used term has text in every table. Returns one line per problem,
// "path:line: what" or "path: what"; empty when all is well.
std::vector<std::string> CheckTranslations(const std::filesystem::path& folder,
                                           const TermUses& used = {});

}  // namespace engine::services
