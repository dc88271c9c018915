#pragma once
// The translation lookup: one table per language code in content/translations/<code>.json, each a
// JSON object from term to text. Text is kept in logical order exactly as written; the text
// renderer shapes it and lays right-to-left scripts out.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::services {

// The interface languages the game ships, English first.
inline constexpr std::array<std::string_view, 15> kTranslationCodes = {
    "en", "ru", "ar", "zh-CN", "fr", "de", "el", "id", "ja", "ko", "pl", "pt", "es-ES", "th", "tr"};

inline constexpr std::string_view kFallbackLanguage = "en";

using TranslationTable = std::unordered_map<std::string, std::string>;

struct TranslationFile {
    TranslationTable table;  // The terms that are sound.
    // Every term the file names, sound or not.
    std::set<std::string, std::less<>> terms;
    // The file missing or unreadable, bad JSON with its line, a term whose text is not a string
    // or is empty: one "path:line: what" or "path: what" each.
    std::vector<std::string> problems;
    // Whether the file was read as one object at all.
    bool readable = false;
};

TranslationFile ReadTranslationFile(const std::filesystem::path& file);

// Letters, digits and '-' only: a code names a file, so it must never reach outside the folder.
bool IsLanguageCodeSafe(std::string_view code);

class Translations {
  public:
    // Reads English at once and each other table when it is first chosen.
    explicit Translations(std::filesystem::path folder, std::string_view language = "en");

    // Any code is accepted and reported back by Language(); one without a table shows English.
    void SetLanguage(std::string_view code);
    const std::string& Language() const { return language_; }

    // The text for `term` in the current language, else in English, else the term itself. Each
    // term missing from a table is logged once for that language.
    std::string Lookup(std::string_view term) const;

  private:
    const TranslationTable* Table(const std::string& code) const;

    std::filesystem::path folder_;
    std::string language_;
    // Every code chosen so far; one without a file maps to nothing, so it is reported only once.
    std::map<std::string, std::optional<TranslationTable>, std::less<>> tables_;
    mutable std::set<std::pair<std::string, std::string>, std::less<>> reported_;
};

}  // namespace engine::services
