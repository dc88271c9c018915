#pragma once
// How each kind of field is read from a scene file. Included by TypeRegistry.h; a new field type
// gets a FieldCodec specialisation here or next to the type.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {

// "a number", "text", "an object" ...: for messages that say what was found instead.
std::string JsonKindName(const nlohmann::json& j);
// Splits "path:Type[2]" into the path, the component type name and the index among components of
// that type. Without a selector the type is empty and the index 0.
struct ComponentSelector {
    std::string path;
    std::string type;
    int index = 0;
};
ComponentSelector ParseComponentSelector(const std::string& text);
// Finds the component a selector names on an object: the index-th component that is a T and, when
// a type name is given, of that registered class (or derived from it).
Component* SelectComponent(GameObject& object, const ComponentSelector& selector,
                           bool (*isT)(const Component&), std::string& error);
std::string ComponentTypeName(std::type_index type);

template <class T, class Enable = void>
struct FieldCodec {
    static_assert(sizeof(T) == 0, "No FieldCodec for this field type");
};

template <>
struct FieldCodec<bool> {
    static std::string TypeName() { return "bool"; }
    static void Read(bool& out, const nlohmann::json& j, FieldReader& r);
};
template <>
struct FieldCodec<int> {
    static std::string TypeName() { return "int"; }
    static void Read(int& out, const nlohmann::json& j, FieldReader& r);
};
template <>
struct FieldCodec<float> {
    static std::string TypeName() { return "float"; }
    static void Read(float& out, const nlohmann::json& j, FieldReader& r);
};
template <>
struct FieldCodec<std::string> {
    static std::string TypeName() { return "text"; }
    static void Read(std::string& out, const nlohmann::json& j, FieldReader& r);
};
template <>
struct FieldCodec<glm::vec2> {
    static std::string TypeName() { return "vector2"; }
    static void Read(glm::vec2& out, const nlohmann::json& j, FieldReader& r);
};
template <>
struct FieldCodec<glm::vec3> {
    static std::string TypeName() { return "vector3"; }
    static void Read(glm::vec3& out, const nlohmann::json& j, FieldReader& r);
};
template <>
struct FieldCodec<glm::vec4> {
    static std::string TypeName() { return "vector4"; }
    static void Read(glm::vec4& out, const nlohmann::json& j, FieldReader& r);
};
template <>
struct FieldCodec<Color> {
    static std::string TypeName() { return "colour"; }
    static void Read(Color& out, const nlohmann::json& j, FieldReader& r);
};

// Enumerations are written by name in scenes.
bool ReadEnumValue(std::type_index type, const nlohmann::json& j, FieldReader& r, long long& out);
std::string EnumTypeName(std::type_index type);
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string TypeName() { return EnumTypeName(typeid(E)); }
    static void Read(E& out, const nlohmann::json& j, FieldReader& r) {
        long long v;
        if (ReadEnumValue(typeid(E), j, r, v)) out = static_cast<E>(v);
    }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static std::string TypeName() { return "object"; }
    static void Read(Ref<GameObject>& out, const nlohmann::json& j, FieldReader& r);
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string TypeName() { return ComponentTypeName(typeid(T)); }
    static void Read(Ref<T>& out, const nlohmann::json& j, FieldReader& r) {
        out.SetLabel(r.Label());
        if (j.is_null()) {
            out.Reset();
            return;
        }
        if (!j.is_string()) {
            r.Error("expected the path of an object with a " + TypeName() + ", got " +
                    JsonKindName(j));
            return;
        }
        ComponentSelector selector = ParseComponentSelector(j.get<std::string>());
        Ref<T>* target = &out;
        r.Defer(selector.path, [target, selector](GameObject* object) -> std::string {
            std::string error;
            // A field of any component (one whose enable switch is all that is used) takes
            // every component there is.
            Component* c = SelectComponent(
                *object, selector,
                [](const Component& c) {
                    if constexpr (std::is_same_v<T, Component>)
                        return true;
                    else
                        return dynamic_cast<const T*>(&c) != nullptr;
                },
                error);
            if (!c) return error;
            *target = static_cast<T*>(c);
            return "";
        });
    }
};

template <class T>
struct FieldCodec<AssetRef<T>> {
    static std::string TypeName() { return ComponentTypeName(typeid(T)); }
    static void Read(AssetRef<T>& out, const nlohmann::json& j, FieldReader& r) {
        out.SetLabel(r.Label());
        if (j.is_null()) {
            out = std::shared_ptr<T>();
            return;
        }
        if (!j.is_string()) {
            r.Error("expected the name of a " + TypeName() + ", got " + JsonKindName(j));
            return;
        }
        out = std::static_pointer_cast<T>(r.FindAsset(typeid(T), j.get<std::string>()));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string TypeName() { return "list of " + FieldCodec<T>::TypeName(); }
    static void Read(std::vector<T>& out, const nlohmann::json& j, FieldReader& r) {
        if (!j.is_array()) {
            r.Error("expected a list, got " + JsonKindName(j));
            return;
        }
        // Sized once before reading, so deferred references can point at the elements.
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(out[i], j[i], r);
    }
};

}  // namespace engine
