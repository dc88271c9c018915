#pragma once
// What the text engine needs to know about a language tag, and nothing more.

#include <string>
#include <string_view>

namespace engine::text {

// The regional design of Han characters a language expects; the CJK collection holds one face
// for each.
enum class HanVariant { Japanese, Korean, SimplifiedChinese, TraditionalChinese };

// The primary subtag, lower case: "zh-CN" -> "zh", "es_ES" -> "es".
std::string PrimaryLanguage(std::string_view tag);

// Languages written right to left; used only for paragraphs without a strong letter.
bool IsRightToLeftLanguage(std::string_view tag);

// Japanese, Korean and Chinese get their own designs; every other language shows a stray Han
// character in the Simplified Chinese design.
HanVariant HanVariantFor(std::string_view tag);

// The ICU locale id for a tag ("zh-CN" -> "zh_CN").
std::string IcuLocale(std::string_view tag);

}  // namespace engine::text
