/*
 * Reads translation tables from JSON and answers lookups from them with a fallback.
 * ReadTranslationFile sorts a file's contents into sound texts, all terms named and problems;
 * SetLanguage calls it the first time a code is chosen, logs the problems and keeps the table.
 * Lookup then tries the current table, the fallback table and last the term itself. Lookup is
 * const but records misses in reported_ without a lock, so calls on one object must not overlap
 * between threads.
 */
#include "engine/services/Translations.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>
#include <vector>

namespace engine::services {

namespace fs = std::filesystem;

TranslationFile ReadTranslationFile(const fs::path& file) {
    TranslationFile result;
    auto problem = [&](std::string text) { result.problems.push_back(std::move(text)); };
    FileRead read = ReadRegularFile(file);
    if (read.status == FileRead::Status::Missing) {
        problem(fmt::format("{}: missing: every language needs its table", file.string()));
        return result;
    }
    if (!read.ok()) {
        problem(fmt::format("{}: {}", file.string(), read.problem));
        return result;
    }
    // A term given twice would silently show its later text; the parser keeps only one, so the
    // keys are counted as they are read.
    std::map<std::string, int> firstLines;
    // Held back until the document is known to be an object, so a file with broken JSON reports
    // just that.
    std::vector<std::string> repeated;
    int line = 1;
    // Depth 1 is the outermost object, so in {"a": {"b": "x"}, "a": "y"} only "a" counts as
    // repeated. Returning true tells the parser to keep the key.
    auto onKey = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (event != nlohmann::json::parse_event_t::key || depth != 1) return true;
        const std::string& term = parsed.get_ref<const std::string&>();
        // emplace leaves an existing entry alone, so a third use of a term still points back to
        // the first line.
        auto [first, isNew] = firstLines.emplace(term, line);
        if (!isNew)
            repeated.push_back(
                fmt::format("{}:{}: term '{}' is given twice (first on line {}); "
                            "the later text is the one shown: keep one",
                            file.string(), line, term, first->second));
        return true;
    };
    nlohmann::json document;
    if (auto bad = ParseJsonText(read.bytes, document, false, onKey, line)) {
        problem(fmt::format("{}:{}: bad JSON: {}", file.string(), bad->line, bad->message));
        return result;
    }
    if (!document.is_object()) {
        problem(fmt::format("{}: must be one JSON object from term to text", file.string()));
        return result;
    }
    // From here on bad terms no longer make the file unreadable; on the earlier returns table and
    // terms are both empty.
    result.readable = true;
    for (std::string& text : repeated) problem(std::move(text));
    for (auto& [term, value] : document.items()) {
        // Recorded before the text is judged, so a term with bad text is in terms but not in
        // table, and Lookup falls back for it instead of showing a blank.
        result.terms.insert(term);
        if (!value.is_string()) {
            problem(fmt::format("{}: term '{}' has {} where text is needed", file.string(), term,
                                value.type_name()));
        } else if (value.get_ref<const std::string&>().empty()) {
            problem(fmt::format("{}: term '{}' has empty text", file.string(), term));
        } else {
            result.table.emplace(term, value.get<std::string>());
        }
    }
    return result;
}

// The length must be 1 to 16: "zh-CN" passes, while "zh_CN" fails at the underscore and "../en" at
// the first dot.
bool IsLanguageCodeSafe(std::string_view code) {
    return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    });
}

Translations::Translations(fs::path folder, std::string_view language)
    : folder_(std::move(folder)) {
    // The fallback is loaded first so that Lookup can rely on it; the second call sets the
    // language asked for, and returns early when that is the fallback too.
    SetLanguage(kFallbackLanguage);
    SetLanguage(language);
}

void Translations::SetLanguage(std::string_view code) {
    language_ = std::string(code);
    // A code known to have no table is held as nullopt and counts as present, so neither the
    // warning nor the file access is repeated.
    if (tables_.contains(language_)) return;
    if (!IsLanguageCodeSafe(language_)) {
        LogWarning("Language code '{}' cannot name a translation table; English is shown.", code);
        tables_.emplace(language_, std::nullopt);
        return;
    }
    fs::path file = folder_ / (language_ + ".json");
    // With an error code, exists returns false instead of throwing, so a folder that cannot be
    // examined counts as an absent table.
    std::error_code error;
    if (!fs::exists(file, error)) {
        LogWarning("No translation table for '{}' ({} is absent); English is shown.", code,
                   file.string());
        tables_.emplace(language_, std::nullopt);
        return;
    }
    TranslationFile read = ReadTranslationFile(file);
    for (const std::string& problem : read.problems) LogError("Translation table {}", problem);
    // A file that exists but cannot be read leaves an empty table here, not nullopt, so each term
    // looked up in it is logged once as missing.
    tables_.emplace(language_, std::move(read.table));
}

// Null stands for a code never chosen as well as for one without a table. The pointer stays good
// while the object lives, since map entries do not move and none is erased.
const TranslationTable* Translations::Table(const std::string& code) const {
    auto found = tables_.find(code);
    return found == tables_.end() || !found->second ? nullptr : &*found->second;
}

std::string Translations::Lookup(std::string_view term) const {
    const std::string key(term);
    auto lookIn = [&](const std::string& code) -> const std::string* {
        const TranslationTable* table = Table(code);
        // No warning for the term here: SetLanguage has already reported that the whole table is
        // absent.
        if (!table) return nullptr;
        auto found = table->find(key);
        if (found != table->end()) return &found->second;
        if (reported_.emplace(code, key).second) {
            LogWarning("Translation of '{}' is missing for '{}'.", key, code);
        }
        return nullptr;
    };
    if (const std::string* text = lookIn(language_)) return *text;
    if (language_ != kFallbackLanguage) {
        if (const std::string* text = lookIn(std::string(kFallbackLanguage))) return *text;
    }
    return key;
}

}  // namespace engine::services
