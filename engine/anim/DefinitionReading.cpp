/*
 * Checks JSON values of an animation definition and converts them, throwing DefinitionError at the
 * first that does not fit. Callers build the `where` text with Member and Element as they go down,
 * and pass it along so the message can point at the value. The functions keep no state, so a
 * caller may check in any order, except that AllowOnlyKeys expects an object.
 */
#include "engine/anim/DefinitionReading.h"

#include <algorithm>

#include "engine/core/JsonText.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// An empty `where` is the top of the definition, so the key stands alone there, without a leading
// dot.
std::string Member(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

std::string Element(const std::string& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

// Call RequireObject first: items() also walks a list, giving indexes as keys, so a list would be
// reported as having the unknown key "0".
void AllowOnlyKeys(const nlohmann::json& object, const std::string& where, const char* what,
                   std::initializer_list<const char*> allowed) {
    for (const auto& item : object.items()) {
        // A name the lambda can capture; clang 14 does not capture structured bindings.
        const std::string& key = item.key();
        // `key` is a std::string, so == compares the text; two plain char pointers would compare
        // addresses.
        if (std::find_if(allowed.begin(), allowed.end(), [&](const char* k) { return key == k; }) !=
            allowed.end())
            continue;
        std::string list;
        for (const char* k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
        throw DefinitionError(Member(where, key),
                              "unknown key; " + std::string(what) + " takes " + list);
    }
}

void RequireObject(const nlohmann::json& j, const std::string& where, const char* what) {
    if (!j.is_object())
        throw DefinitionError(
            where, "expected " + std::string(what) + " as {...}, got " + JsonKindName(j));
}

void RequireList(const nlohmann::json& j, const std::string& where, const char* what) {
    if (!j.is_array())
        throw DefinitionError(
            where, "expected a list of " + std::string(what) + ", got " + JsonKindName(j));
}

// The range test keeps later casts to float, such as those in ReadVector3, from overflowing: 1e39
// fits a double but not a float. The double itself is returned, so callers that need its precision
// still have it.
double ReadNumber(const nlohmann::json& j, const std::string& where) {
    if (!j.is_number()) throw DefinitionError(where, "expected a number, got " + JsonKindName(j));
    // What is read here is kept as a float.
    if (float value; !JsonAsFloat(j, value))
        throw DefinitionError(where, "expected a number from -3.4e38 to 3.4e38, got " + j.dump());
    return j.get<double>();
}

bool ReadBool(const nlohmann::json& j, const std::string& where) {
    if (!j.is_boolean())
        throw DefinitionError(where, "expected true or false, got " + JsonKindName(j));
    return j.get<bool>();
}

std::string ReadText(const nlohmann::json& j, const std::string& where) {
    if (!j.is_string()) throw DefinitionError(where, "expected a text, got " + JsonKindName(j));
    return j.get<std::string>();
}

// With `allowScalar`, 2 gives (2, 2, 2); without it a lone number falls through to the error. The
// length and the kinds are checked before any element is read, so [1, "a", 3] is reported as a
// whole, and ReadNumber can then fail only on range.
glm::vec3 ReadVector3(const nlohmann::json& j, const std::string& where, bool allowScalar) {
    if (allowScalar && j.is_number()) return glm::vec3(static_cast<float>(ReadNumber(j, where)));
    if (j.is_array() && j.size() == 3 &&
        std::all_of(j.begin(), j.end(), [](const auto& v) { return v.is_number(); }))
        return {static_cast<float>(ReadNumber(j[0], where)),
                static_cast<float>(ReadNumber(j[1], where)),
                static_cast<float>(ReadNumber(j[2], where))};
    throw DefinitionError(where, std::string("expected [x, y, z]") +
                                     (allowScalar ? " or one number" : "") + ", got " +
                                     JsonKindName(j));
}

}  // namespace engine
