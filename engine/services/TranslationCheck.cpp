#include "engine/services/TranslationCheck.h"

#include "engine/services/Translations.h"

#include <fmt/format.h>

namespace engine::services {

std::vector<std::string> CheckTranslations(const std::filesystem::path& folder) {
    auto fileOf = [&](std::string_view code) { return folder / (std::string(code) + ".json"); };
    TranslationFile english = ReadTranslationFile(fileOf(kFallbackLanguage));
    std::vector<std::string> problems = std::move(english.problems);

    for (std::string_view code : kTranslationCodes) {
        if (code == kFallbackLanguage) continue;
        TranslationFile table = ReadTranslationFile(fileOf(code));
        problems.insert(problems.end(), table.problems.begin(), table.problems.end());
        // A table that could not be read at all is reported once, not once for each of its
        // terms; a term with bad text is reported as that, not as missing too.
        if (!table.readable) continue;
        for (const std::string& term : english.terms) {
            if (!table.terms.contains(term)) {
                problems.push_back(fmt::format("{}: term '{}' is in English but missing here",
                                               fileOf(code).string(), term));
            }
        }
    }
    return problems;
}

}  // namespace engine::services
