#pragma once
// The language of the player's system, as the desktop reports it through the locale environment,
// named in English.

#include <string_view>

namespace engine::services {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

// The enumerator's name: "Ukrainian", "ChineseSimplified", "Unknown".
std::string_view LanguageName(SystemLanguage language);

// A POSIX locale name, language[_territory][.codeset][@modifier]: "uk_UA.UTF-8" is Ukrainian,
// "zh_CN" ChineseSimplified, "zh_TW" ChineseTraditional, a bare "zh" Chinese. "C", "POSIX", an
// empty name and a language not in the list are Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);

// The locale variables in their order of precedence: the first one set and not empty decides,
// as it does for the C library, even when it says "C".
SystemLanguage LanguageFromLocaleVariables(std::string_view lcAll, std::string_view lcMessages,
                                           std::string_view lang);

// The same, reading LC_ALL, LC_MESSAGES and LANG.
SystemLanguage LanguageFromEnvironment();

// A name given by a person (the app's --system-language): an English name as LanguageName gives
// it, in any letter case, or a locale as LanguageFromLocale reads it. Throws
// std::invalid_argument, with a message fit to show, for a name that is neither.
SystemLanguage ParseLanguageName(std::string_view name);

}  // namespace engine::services
