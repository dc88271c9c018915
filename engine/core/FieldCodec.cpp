/*
 * Reads JSON values into component fields, one FieldCodec per field type, and reports a mismatch
 * through the FieldReader with a message saying what was expected and what was found. Vectors and
 * colours pass through a local array first, so a bad item leaves the field as it was. Enumerations
 * are read by registered name, and object references are only noted here and filled in later
 * through the reader. Two helpers serve references to components: one splits the text into path,
 * type and index, the other picks the matching component on an object.
 */
#include <cmath>

#include "engine/core/JsonText.h"
#include "engine/core/QuotedText.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
const std::string kFloatRange = "expected a number from -3.4e38 to 3.4e38, got ";
}  // namespace

// The result completes messages ending in "got". Whole numbers and other numbers are told apart so
// that 2.0 given for an int reads "expected a whole number, got a number".
std::string JsonKindName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "nothing (null)";
        case nlohmann::json::value_t::boolean:
            return "true or false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a text " + Quoted(j.get_ref<const std::string&>());
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

ComponentSelector ParseComponentSelector(const std::string& text) {
    ComponentSelector s;
    // The last colon splits the text, so a path may itself hold colons as long as a type follows.
    // "Enemies/Boss:Turret[2]" gives the path Enemies/Boss, then "Turret[2]" with its bracket at 6
    // of 9 characters, leaving 9 - 6 - 2 = 1 character for the index, 2. Without a colon the whole
    // text is the path and the type stays empty.
    std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        s.path = text;
        return s;
    }
    s.path = text.substr(0, colon);
    std::string type = text.substr(colon + 1);
    std::size_t bracket = type.find('[');
    if (bracket != std::string::npos && type.back() == ']') {
        s.index = std::atoi(type.substr(bracket + 1, type.size() - bracket - 2).c_str());
        type = type.substr(0, bracket);
    }
    s.type = type;
    return s;
}

std::string ComponentTypeName(std::type_index type) {
    return TypeRegistry::Get().NameOf(type);
}

Component* SelectComponent(GameObject& object, const ComponentSelector& selector,
                           bool (*isT)(const Component&), std::string& error) {
    const ClassInfo* wanted = nullptr;
    if (!selector.type.empty()) {
        wanted = TypeRegistry::Get().Find(selector.type);
        if (!wanted) {
            error = "unknown component type " + selector.type + " in the reference";
            return nullptr;
        }
    }
    // The index counts from 0 over matching components only, in the object's own order. With index
    // 1 the first match raises seen to 1 and is passed over, and the second is returned. A
    // component must pass isT even when a type is named, so naming a type outside the field's own
    // finds nothing.
    int seen = 0;
    for (const auto& c : object.components()) {
        if (!isT(*c)) continue;
        if (wanted) {
            // A component whose class the registry does not know has no info and can never match a
            // named type.
            const ClassInfo* info = c->classInfo();
            if (!info || !info->IsA(*wanted)) continue;
        }
        if (seen++ == selector.index) return c.get();
    }
    error = object.Path() + " has no " +
            (selector.type.empty() ? std::string("component of the field's type") : selector.type) +
            (selector.index > 0 ? " number " + std::to_string(selector.index) : std::string());
    return nullptr;
}

void FieldCodec<bool>::Read(bool& out, const nlohmann::json& j, FieldReader& r) {
    if (!j.is_boolean()) return r.Error("expected true or false, got " + JsonKindName(j));
    out = j.get<bool>();
}

void FieldCodec<int>::Read(int& out, const nlohmann::json& j, FieldReader& r) {
    // This tests the kind of number, not its size: 3000000000 is a whole number and passes, and is
    // left to the range check below.
    if (!j.is_number_integer()) return r.Error("expected a whole number, got " + JsonKindName(j));
    if (!JsonAsInt(j, out))
        return r.Error("expected a whole number from -2147483648 to 2147483647, got " + j.dump());
}

void FieldCodec<float>::Read(float& out, const nlohmann::json& j, FieldReader& r) {
    if (!j.is_number()) return r.Error("expected a number, got " + JsonKindName(j));
    if (!JsonAsFloat(j, out)) return r.Error(kFloatRange + j.dump());
}

void FieldCodec<std::string>::Read(std::string& out, const nlohmann::json& j, FieldReader& r) {
    if (!j.is_string()) return r.Error("expected a text, got " + JsonKindName(j));
    out = j.get<std::string>();
}

namespace {
// Items are stored as they are read, so after a failure `out` may be partly filled. Callers
// therefore pass a local array and copy it to the field only on true. The item number in the
// message counts from 0.
template <int N>
bool ReadNumbers(const nlohmann::json& j, float* out, FieldReader& r) {
    if (!j.is_array() || j.size() != N) {
        r.Error("expected a list of " + std::to_string(N) + " numbers, got " + JsonKindName(j));
        return false;
    }
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) {
            r.Error("expected a list of " + std::to_string(N) + " numbers, item " +
                    std::to_string(i) + " is " + JsonKindName(j[i]));
            return false;
        }
        if (!JsonAsFloat(j[i], out[i])) {
            r.Error(kFloatRange + j[i].dump());
            return false;
        }
    }
    return true;
}
}  // namespace

void FieldCodec<glm::vec2>::Read(glm::vec2& out, const nlohmann::json& j, FieldReader& r) {
    float v[2];
    if (ReadNumbers<2>(j, v, r)) out = {v[0], v[1]};
}

void FieldCodec<glm::vec3>::Read(glm::vec3& out, const nlohmann::json& j, FieldReader& r) {
    float v[3];
    if (ReadNumbers<3>(j, v, r)) out = {v[0], v[1], v[2]};
}

void FieldCodec<glm::vec4>::Read(glm::vec4& out, const nlohmann::json& j, FieldReader& r) {
    float v[4];
    if (ReadNumbers<4>(j, v, r)) out = {v[0], v[1], v[2], v[3]};
}

void FieldCodec<Color>::Read(Color& out, const nlohmann::json& j, FieldReader& r) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa", as a designer copies it from a colour picker.
        std::string s = j.get<std::string>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // The cast keeps characters above 127 from reaching isxdigit as negative values, which it
        // does not accept. The loop ends at the first character that is not a hex digit.
        for (std::size_t i = 1; ok && i < s.size(); ++i)
            ok = std::isxdigit(static_cast<unsigned char>(s[i]));
        if (!ok)
            return r.Error(
                "expected a colour as \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], got \"" + s +
                "\"");
        // Turns the two hex digits at `at` into 0 to 1. "#ff8000" gives 255/255 = 1, 128/255 =
        // about 0.502 and 0, with alpha 1 because the text has only 7 characters. The digits were
        // checked above, so stoi has something to parse.
        auto byte = [&](std::size_t at) {
            return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f;
        };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    // Three numbers make an opaque colour. Whatever is neither a text nor a list of three falls
    // through to the four-number read, which also reports values of the wrong kind or length.
    if (j.is_array() && j.size() == 3) {
        float v[3];
        if (ReadNumbers<3>(j, v, r)) out = {v[0], v[1], v[2], 1.0f};
        return;
    }
    float v[4];
    if (ReadNumbers<4>(j, v, r)) out = {v[0], v[1], v[2], v[3]};
}

std::string EnumTypeName(std::type_index type) {
    const EnumInfo* info = TypeRegistry::Get().FindEnum(type);
    return info ? info->name : std::string("enumeration");
}

bool ReadEnumValue(std::type_index type, const nlohmann::json& j, FieldReader& r, long long& out) {
    const EnumInfo* info = TypeRegistry::Get().FindEnum(type);
    if (!info) {
        r.Error("this enumeration is not registered");
        return false;
    }
    std::string names;
    // Joined before the value is looked at, because both messages below list the permitted names.
    // `out` is written only once a name has matched.
    for (const auto& [n, v] : info->values) names += (names.empty() ? "" : ", ") + n;
    if (!j.is_string()) {
        r.Error("expected one of " + names + " (by name), got " + JsonKindName(j));
        return false;
    }
    const long long* v = info->Find(j.get<std::string>());
    if (!v) {
        r.Error("unknown " + info->name + " value \"" + j.get<std::string>() + "\"; use one of " +
                names);
        return false;
    }
    out = *v;
    return true;
}

void FieldCodec<Ref<GameObject>>::Read(Ref<GameObject>& out, const nlohmann::json& j,
                                       FieldReader& r) {
    // The label is set before the null check, so a reference left empty carries it too.
    out.SetLabel(r.Label());
    if (j.is_null()) {
        out.Reset();
        return;
    }
    if (!j.is_string()) return r.Error("expected the path of an object, got " + JsonKindName(j));
    // The callback writes through this pointer when the reader runs it, so the field must stay at
    // the same address until then; moving its owner in between would leave the pointer dangling.
    Ref<GameObject>* target = &out;
    r.Defer(j.get<std::string>(), [target](GameObject* object) -> std::string {
        *target = object;
        return "";
    });
}

}  // namespace engine
