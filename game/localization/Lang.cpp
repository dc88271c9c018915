/*
 * Passes a language code to the translation service and keeps it in the saved data under one key.
 * OnCreate reads that key or, if it is absent, derives a code from the system language; SetLang
 * replaces both the active and the saved code.
 */
#include "game/localization/Lang.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/Platform.h"

namespace game {

using engine::services::SystemLanguage;

namespace {
constexpr const char* kLanguageKey = "LanguageCode";
}

void Lang::Register(engine::TypeRegistry& r) {
    r.Class<Lang>("Lang").Op("SetLang", &Lang::SetLang);
}

// Related system languages share one code: Ukrainian and Belarusian give "ru", and all three
// Chinese values give "zh-CN".
std::string Lang::CodeFor(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Arabic:
            return "ar";
        case SystemLanguage::Belarusian:
        case SystemLanguage::Russian:
        case SystemLanguage::Ukrainian:
            return "ru";
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            return "zh-CN";
        case SystemLanguage::French:
            return "fr";
        // There is no Italian table; German is the nearest the game has.
        case SystemLanguage::German:
        case SystemLanguage::Italian:
            return "de";
        case SystemLanguage::Greek:
            return "el";
        case SystemLanguage::Indonesian:
            return "id";
        case SystemLanguage::Japanese:
            return "ja";
        case SystemLanguage::Korean:
            return "ko";
        case SystemLanguage::Polish:
            return "pl";
        case SystemLanguage::Portuguese:
            return "pt";
        case SystemLanguage::Spanish:
            return "es-ES";
        case SystemLanguage::Thai:
            return "th";
        case SystemLanguage::Turkish:
            return "tr";
        default:
            return "en";
    }
}

void Lang::OnCreate() {
    auto& services = Services(world());
    std::string code = services.saved().HasKey(kLanguageKey)
                           ? services.saved().LoadText(kLanguageKey, "en")
                           : CodeFor(services.application().GetSystemLanguage());
    services.translations().SetLanguage(code);
    // Written back even when the code was only derived, so the system language counts just until a
    // code is saved: a first start on a Polish system stores "pl", and later starts load it
    // whatever the system says.
    services.saved().SaveText(kLanguageKey, code);
}

// The code is used as given, with no check against the ones CodeFor returns.
void Lang::SetLang(std::string languageCode) {
    auto& services = Services(world());
    services.translations().SetLanguage(languageCode);
    services.saved().SaveText(kLanguageKey, languageCode);
}

}  // namespace game
