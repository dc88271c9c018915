#pragma once
// The field registry: each component class names its fields, the operations that UI controls,
// animation events and named messages may call, and its base class, under the names the code uses.
// Scenes are read through it, so a typo in a scene is an error at load time with the file, line,
// object and field, never a surprise at run time.
//
//     TypeRegistry::Get().Class<Doors>("Doors")
//         .Base<ItemInfo>()
//         .Field("locked", &Doors::locked)
//         .Field("doorOpen", &Doors::doorOpen)
//         .Op("OpenCloseDoor", &Doors::OpenCloseDoor);
//
// A class also declares what its code needs from content, so the content check can hold every
// scene to it: fields that hold translation terms (`.TermField("itemName", ...)`), terms its code
// looks up by name (`.UsesTerm("lockdoor")`) and objects it finds by tag when its scene starts
// (`.FindsTag("Player")`).
//
// The registry is filled once at start-up and only read afterwards.

#include <cassert>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Component;
template <class C, class... Args>
std::unique_ptr<C> MakeComponent(Args&&... args);  // Component.h
class GameObject;
template <class T>
class AssetRef;

// What an operation takes: nothing, or one value.
enum class ParamKind { None, Bool, Int, Float, Text, Asset };
std::string_view ParamKindName(ParamKind kind);
using OpArg = std::variant<std::monostate, bool, int, float, std::string, std::shared_ptr<void>>;

struct OpInfo {
    const char* name;
    ParamKind param = ParamKind::None;
    std::type_index assetType = typeid(void);
    std::function<void(Component&, const OpArg&)> invoke;
};

// The loader's side of reading one field: where errors go, how references and assets are found.
class FieldReader {
  public:
    virtual ~FieldReader() = default;
    virtual void Error(std::string message) = 0;
    // Resolves an object path once the whole file has been read. `assign` returns "" on success,
    // else what was wrong (the object has no such component, say).
    virtual void Defer(std::string path, std::function<std::string(GameObject*)> assign) = 0;
    virtual std::shared_ptr<void> FindAsset(std::type_index type, std::string_view name) = 0;
    // The field's name, kept by references for the line written when they are found empty.
    virtual const char* Label() const = 0;
};

struct FieldInfo {
    const char* name;
    std::string typeName;
    std::function<void(Component&, const nlohmann::json&, FieldReader&)> read;
    // Set for a field that holds a translation term: the term a component holds, "" for none.
    std::function<std::string(const Component&)> term = {};
};

// An object a class finds by its tag when its scene starts, rather than by a reference the scene
// sets.
struct TagSearch {
    std::string tag;
    // The field whose reference, when the scene sets it, spares the search; null when the search
    // always runs.
    const char* unlessField = nullptr;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;
    const long long* Find(std::string_view valueName) const;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    const ClassInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // Empty for abstract classes.
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // Terms the class's code looks up by name, not through a term field.
    std::vector<std::string> usedTerms;
    std::vector<TagSearch> tagSearches;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OpInfo* FindOp(std::string_view opName) const;
    bool IsA(const ClassInfo& other) const;
};

class TypeRegistry;

template <class C>
class ClassBuilder;

class TypeRegistry {
  public:
    static TypeRegistry& Get();

    template <class C>
    ClassBuilder<C> Class(std::string name);
    template <class E>
    void Enum(std::string name, std::vector<std::pair<std::string, E>> values) {
        EnumInfo info{std::move(name), {}};
        for (auto& [n, v] : values)
            info.values.emplace_back(std::move(n), static_cast<long long>(v));
        enums_[std::type_index(typeid(E))] = std::move(info);
    }

    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* Find(std::type_index type) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    // A readable name for a component type: its registered name, else the demangled C++ name.
    std::string NameOf(std::type_index type) const;
    std::vector<const ClassInfo*> Classes() const;

  private:
    template <class C>
    friend class ClassBuilder;
    ClassInfo& Make(std::string name, std::type_index type);

    std::deque<ClassInfo> classes_;  // Stable addresses.
    std::unordered_map<std::string, ClassInfo*> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

}  // namespace engine

#include "engine/core/FieldCodec.h"

namespace engine {

template <class A>
struct OpParam;
template <>
struct OpParam<bool> {
    using Asset = void;
    static constexpr ParamKind kind = ParamKind::Bool;
    static bool From(const OpArg& a) { return std::get<bool>(a); }
};
template <>
struct OpParam<int> {
    using Asset = void;
    static constexpr ParamKind kind = ParamKind::Int;
    static int From(const OpArg& a) { return std::get<int>(a); }
};
template <>
struct OpParam<float> {
    using Asset = void;
    static constexpr ParamKind kind = ParamKind::Float;
    static float From(const OpArg& a) { return std::get<float>(a); }
};
template <>
struct OpParam<std::string> {
    using Asset = void;
    static constexpr ParamKind kind = ParamKind::Text;
    static std::string From(const OpArg& a) { return std::get<std::string>(a); }
};
template <class T>
struct OpParam<AssetRef<T>> {
    using Asset = T;
    static constexpr ParamKind kind = ParamKind::Asset;
    static AssetRef<T> From(const OpArg& a) {
        return AssetRef<T>(std::static_pointer_cast<T>(std::get<std::shared_ptr<void>>(a)));
    }
};

template <class C>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, C>);
        info_.base = TypeRegistry::Get().Find(std::type_index(typeid(B)));
        return *this;
    }

    template <class B, class F>
    ClassBuilder& Field(const char* name, F B::*member) {
        static_assert(std::is_base_of_v<B, C>);
        info_.fields.push_back({name, FieldCodec<F>::TypeName(),
                                [member](Component& c, const nlohmann::json& j, FieldReader& r) {
                                    FieldCodec<F>::Read(static_cast<C&>(c).*member, j, r);
                                }});
        return *this;
    }

    // A text field holding a translation term: read as any field, and known to the content check.
    template <class B>
    ClassBuilder& TermField(const char* name, std::string B::*member) {
        Field(name, member);
        info_.fields.back().term = [member](const Component& c) {
            return static_cast<const C&>(c).*member;
        };
        return *this;
    }

    ClassBuilder& UsesTerm(std::string term) {
        info_.usedTerms.push_back(std::move(term));
        return *this;
    }

    // `unlessField`, when given, must already be registered.
    ClassBuilder& FindsTag(std::string tag, const char* unlessField = nullptr) {
        assert(!unlessField || info_.FindField(unlessField));
        info_.tagSearches.push_back({std::move(tag), unlessField});
        return *this;
    }

    template <class B>
    ClassBuilder& Op(const char* name, void (B::*fn)()) {
        static_assert(std::is_base_of_v<B, C>);
        info_.ops.push_back({name, ParamKind::None, typeid(void),
                             [fn](Component& c, const OpArg&) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }

    template <class B, class A>
    ClassBuilder& Op(const char* name, void (B::*fn)(A)) {
        static_assert(std::is_base_of_v<B, C>);
        using P = std::remove_cvref_t<A>;
        info_.ops.push_back({name, OpParam<P>::kind, typeid(typename OpParam<P>::Asset),
                             [fn](Component& c, const OpArg& a) {
                                 (static_cast<C&>(c).*fn)(OpParam<P>::From(a));
                             }});
        return *this;
    }

  private:
    ClassInfo& info_;
};

template <class C>
ClassBuilder<C> TypeRegistry::Class(std::string name) {
    ClassInfo& info = Make(std::move(name), std::type_index(typeid(C)));
    if constexpr (!std::is_abstract_v<C>) info.create = [] { return MakeComponent<C>(); };
    return ClassBuilder<C>(info);
}

}  // namespace engine
