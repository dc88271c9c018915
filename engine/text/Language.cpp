/*
 * Derives text settings from a language tag by looking at its first one or two subtags. Tags may
 * use "-" or "_" and any letter case, since subtags are lowered before they are compared.
 * Unrecognised tags fall through to left to right and Simplified Chinese.
 */
#include "engine/text/Language.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine::text {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The region or script subtag after the primary one, lower case, or empty.
std::string SecondSubtag(std::string_view tag) {
    const auto first = tag.find_first_of("-_");
    if (first == std::string_view::npos) return {};
    const auto rest = tag.substr(first + 1);
    // "zh-Hant-TW" gives "hant"; anything after the second subtag is ignored.
    return Lower(rest.substr(0, rest.find_first_of("-_")));
}

}  // namespace

std::string PrimaryLanguage(std::string_view tag) {
    // Without a separator the search gives npos, and substr then takes the whole tag.
    return Lower(tag.substr(0, tag.find_first_of("-_")));
}

bool IsRightToLeftLanguage(std::string_view tag) {
    static constexpr std::array<std::string_view, 8> kRightToLeft = {"ar", "he", "iw", "fa",
                                                                     "ur", "yi", "ps", "sd"};
    const std::string primary = PrimaryLanguage(tag);
    return std::find(kRightToLeft.begin(), kRightToLeft.end(), primary) != kRightToLeft.end();
}

HanVariant HanVariantFor(std::string_view tag) {
    const std::string primary = PrimaryLanguage(tag);
    if (primary == "ja") return HanVariant::Japanese;
    if (primary == "ko") return HanVariant::Korean;
    if (primary == "zh") {
        const std::string second = SecondSubtag(tag);
        // Either a region or a script can select the traditional design. Plain "zh", "zh-CN" and
        // "zh-Hans-HK" all reach the Simplified Chinese return below.
        if (second == "tw" || second == "hk" || second == "mo" || second == "hant") {
            return HanVariant::TraditionalChinese;
        }
    }
    return HanVariant::SimplifiedChinese;
}

std::string IcuLocale(std::string_view tag) {
    std::string locale(tag);
    // Only the separators change; letter case is kept.
    std::replace(locale.begin(), locale.end(), '-', '_');
    return locale;
}

}  // namespace engine::text
