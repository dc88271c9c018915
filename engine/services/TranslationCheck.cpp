#include "engine/services/TranslationCheck.h"

#include "engine/services/Translations.h"

#include <fmt/format.h>

namespace engine::services {

namespace {

// Enough places for a person to find the use; the rest are counted.
constexpr std::size_t kPlacesShown = 3;

std::string Places(const std::set<std::string>& places) {
    std::string text;
    std::size_t shown = 0;
    for (const std::string& place : places) {
        if (shown == kPlacesShown) break;
        text += (shown++ == 0 ? "" : "; ") + place;
    }
    if (places.size() > shown) text += fmt::format("; and {} more", places.size() - shown);
    return text;
}

}  // namespace

std::vector<std::string> CheckTranslations(const std::filesystem::path& folder,
                                           const TermUses& used) {
    auto fileOf = [&](std::string_view code) { return folder / (std::string(code) + ".json"); };
    std::map<std::string_view, TranslationFile> tables;
    std::vector<std::string> problems;
    for (std::string_view code : kTranslationCodes) {
        TranslationFile& table = tables[code] = ReadTranslationFile(fileOf(code));
        problems.insert(problems.end(), table.problems.begin(), table.problems.end());
    }
    const TranslationFile& english = tables.at(kFallbackLanguage);

    for (std::string_view code : kTranslationCodes) {
        const TranslationFile& table = tables.at(code);
        // A table that could not be read at all is reported once, not once for each of its
        // terms; a term with bad text is reported as that, not as missing too; a used term is
        // reported below, with its uses.
        if (code == kFallbackLanguage || !table.readable) continue;
        for (const std::string& term : english.terms) {
            if (!table.terms.contains(term) && !used.contains(term)) {
                problems.push_back(fmt::format("{}: term '{}' is in English but missing here",
                                               fileOf(code).string(), term));
            }
        }
    }

    for (const auto& [term, places] : used) {
        std::vector<std::string_view> lacking;
        std::size_t readable = 0;
        for (std::string_view code : kTranslationCodes) {
            const TranslationFile& table = tables.at(code);
            if (!table.readable) continue;
            ++readable;
            if (!table.table.contains(term)) lacking.push_back(code);
        }
        if (lacking.empty()) continue;
        std::string where = "any table: add it to every language's table";
        if (lacking.size() < readable) {
            where.clear();
            for (std::string_view code : lacking)
                where += (where.empty() ? "" : ", ") + std::string(code) + ".json";
            where += lacking.size() == 1 ? ": add it there" : ": add it to each";
        }
        problems.push_back(fmt::format("{}: term '{}' has no text in {}; it is used at {}",
                                       folder.string(), term, where, Places(places)));
    }
    return problems;
}

}  // namespace engine::services
