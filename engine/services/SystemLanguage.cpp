/*
 * Turns locale names, the locale environment and names typed by a person into a SystemLanguage,
 * and a SystemLanguage into its English name. LanguageFromEnvironment passes three variables to
 * LanguageFromLocaleVariables, which picks one for LanguageFromLocale to look up in kCodes.
 * ParseLanguageName tries the English names in kNames first and then takes the same locale route.
 * Input is put in lower case before it is compared, so the codes in kCodes must be written in
 * lower case.
 */
#include "engine/services/SystemLanguage.h"

#include "engine/core/QuotedText.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine::services {

namespace {

using L = SystemLanguage;

// Needs one row for each enumerator, and the size must equal the number of rows. A size too large
// would fill the rest with Afrikaans and an empty name, and ParseLanguageName would then read
// empty text as Afrikaans.
constexpr std::array<std::pair<L, std::string_view>, 44> kNames{{
    {L::Afrikaans, "Afrikaans"},
    {L::Arabic, "Arabic"},
    {L::Basque, "Basque"},
    {L::Belarusian, "Belarusian"},
    {L::Bulgarian, "Bulgarian"},
    {L::Catalan, "Catalan"},
    {L::Chinese, "Chinese"},
    {L::Czech, "Czech"},
    {L::Danish, "Danish"},
    {L::Dutch, "Dutch"},
    {L::English, "English"},
    {L::Estonian, "Estonian"},
    {L::Faroese, "Faroese"},
    {L::Finnish, "Finnish"},
    {L::French, "French"},
    {L::German, "German"},
    {L::Greek, "Greek"},
    {L::Hebrew, "Hebrew"},
    {L::Hindi, "Hindi"},
    {L::Hungarian, "Hungarian"},
    {L::Icelandic, "Icelandic"},
    {L::Indonesian, "Indonesian"},
    {L::Italian, "Italian"},
    {L::Japanese, "Japanese"},
    {L::Korean, "Korean"},
    {L::Latvian, "Latvian"},
    {L::Lithuanian, "Lithuanian"},
    {L::Norwegian, "Norwegian"},
    {L::Polish, "Polish"},
    {L::Portuguese, "Portuguese"},
    {L::Romanian, "Romanian"},
    {L::Russian, "Russian"},
    {L::SerboCroatian, "SerboCroatian"},
    {L::Slovak, "Slovak"},
    {L::Slovenian, "Slovenian"},
    {L::Spanish, "Spanish"},
    {L::Swedish, "Swedish"},
    {L::Thai, "Thai"},
    {L::Turkish, "Turkish"},
    {L::Ukrainian, "Ukrainian"},
    {L::Vietnamese, "Vietnamese"},
    {L::ChineseSimplified, "ChineseSimplified"},
    {L::ChineseTraditional, "ChineseTraditional"},
    {L::Unknown, "Unknown"},
}};

// ISO 639 codes as locales carry them, old codes included (iw, in, no) because some systems
// still report those.
constexpr std::array<std::pair<std::string_view, L>, 48> kCodes{{
    {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},
    {"be", L::Belarusian},    {"bg", L::Bulgarian},     {"ca", L::Catalan},
    {"zh", L::Chinese},       {"cs", L::Czech},         {"da", L::Danish},
    {"nl", L::Dutch},         {"en", L::English},       {"et", L::Estonian},
    {"fo", L::Faroese},       {"fi", L::Finnish},       {"fr", L::French},
    {"de", L::German},        {"el", L::Greek},         {"he", L::Hebrew},
    {"iw", L::Hebrew},        {"hi", L::Hindi},         {"hu", L::Hungarian},
    {"is", L::Icelandic},     {"id", L::Indonesian},    {"in", L::Indonesian},
    {"it", L::Italian},       {"ja", L::Japanese},      {"ko", L::Korean},
    {"lv", L::Latvian},       {"lt", L::Lithuanian},    {"nb", L::Norwegian},
    {"nn", L::Norwegian},     {"no", L::Norwegian},     {"pl", L::Polish},
    {"pt", L::Portuguese},    {"ro", L::Romanian},      {"ru", L::Russian},
    {"sr", L::SerboCroatian}, {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian},
    {"sh", L::SerboCroatian}, {"sk", L::Slovak},        {"sl", L::Slovenian},
    {"es", L::Spanish},       {"sv", L::Swedish},       {"th", L::Thai},
    {"tr", L::Turkish},       {"uk", L::Ukrainian},     {"vi", L::Vietnamese},
}};

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for a
// negative char, which a byte above 127 can be.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Expects parts already in lower case. The first part that decides wins, so "zh_Hans_HK" is
// Simplified: "hans" comes before "hk".
SystemLanguage ChineseVariant(const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        if (part == "cn" || part == "sg" || part == "hans") return L::ChineseSimplified;
        if (part == "tw" || part == "hk" || part == "mo" || part == "hant") {
            return L::ChineseTraditional;
        }
    }
    return L::Chinese;
}

}  // namespace

// A value with no row in kNames also gets "Unknown".
std::string_view LanguageName(SystemLanguage language) {
    for (const auto& [value, name] : kNames) {
        if (value == language) return name;
    }
    return "Unknown";
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // Codeset and modifier are cut off at whichever comes first: "uk_UA.UTF-8" becomes "uk_ua".
    // With neither present, npos keeps the whole name.
    std::string name = Lower(locale.substr(0, locale.find_first_of(".@")));
    // Language, then territory or script, split by '_' (POSIX) or '-' (as people also write it).
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= lets an empty name still yield one empty part, which parts.front() below relies on.
    // "zh_tw" has 5 characters: the parts are "zh" (start 0) and "tw" (start 3), then start is 6
    // and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("_-", start);
        if (end == std::string::npos) end = name.size();
        parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    // The code must match in full, so "eng" finds nothing and ends as Unknown, as "c" and "posix"
    // do.
    for (const auto& [code, language] : kCodes) {
        if (code != parts.front()) continue;
        return language == L::Chinese ? ChineseVariant(parts) : language;
    }
    return L::Unknown;
}

SystemLanguage LanguageFromLocaleVariables(std::string_view lcAll, std::string_view lcMessages,
                                           std::string_view lang) {
    // With LC_ALL empty, LC_MESSAGES "C" and LANG "uk_UA.UTF-8", the answer is Unknown: LANG is
    // not consulted.
    for (std::string_view value : {lcAll, lcMessages, lang}) {
        if (!value.empty()) return LanguageFromLocale(value);
    }
    return L::Unknown;
}

SystemLanguage LanguageFromEnvironment() {
    // getenv returns null for an unset variable, and a string_view must not be built from null.
    // The views point into the environment, so they hold only while it is not changed.
    auto env = [](const char* name) -> std::string_view {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
    return LanguageFromLocaleVariables(env("LC_ALL"), env("LC_MESSAGES"), env("LANG"));
}

SystemLanguage ParseLanguageName(std::string_view name) {
    const std::string lower = Lower(name);
    for (const auto& [value, english] : kNames) {
        if (Lower(english) == lower) return value;
    }
    SystemLanguage fromLocale = LanguageFromLocale(name);
    // LanguageFromLocale answers Unknown both for the plain C locale and for nonsense, so the
    // valid spellings are listed here: "C", "C.UTF-8" and "POSIX" return Unknown, and other
    // unmatched text throws.
    if (fromLocale != L::Unknown || lower == "c" || lower.starts_with("c.") || lower == "posix") {
        return fromLocale;
    }
    throw std::invalid_argument(fmt::format(
        "unknown system language {}: give an English language name such as Ukrainian or "
        "ChineseTraditional, or a locale such as it_IT",
        Quoted(name)));
}

}  // namespace engine::services
