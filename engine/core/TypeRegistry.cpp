/*
 * Keeps the records of component classes and enums and answers lookups by name or C++ type. Make
 * adds a class record and enters it in both maps; field, operation and IsA lookups then follow the
 * base pointers from a class upwards. A lookup that finds nothing gives null.
 */
#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string_view ParamKindName(ParamKind kind) {
    switch (kind) {
        case ParamKind::None:
            return "nothing";
        case ParamKind::Bool:
            return "a bool";
        case ParamKind::Int:
            return "a whole number";
        case ParamKind::Float:
            return "a number";
        case ParamKind::Text:
            return "a text";
        case ParamKind::Asset:
            return "an asset";
    }
    return "?";
}

// A pointer rather than a value, so an entry whose number is 0 differs from a name not found.
const long long* EnumInfo::Find(std::string_view valueName) const {
    for (const auto& [n, v] : values)
        if (n == valueName) return &v;
    return nullptr;
}

// The class's own fields come before those of its base, so a derived field hides a base field of
// the same name.
const FieldInfo* ClassInfo::FindField(std::string_view fieldName) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const FieldInfo& f : c->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::FindOp(std::string_view opName) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const OpInfo& op : c->ops)
            if (op.name == opName) return &op;
    return nullptr;
}

// One record per type makes comparing addresses enough; a class counts as its own kind.
bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

ClassInfo& TypeRegistry::Make(std::string name, std::type_index type) {
    // A type registered twice gets its first record back, and the new name is dropped.
    if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
    ClassInfo& info = classes_.emplace_back();
    info.name = std::move(name);
    info.type = type;
    byName_[info.name] = &info;
    byType_[type] = &info;
    return info;
}

const ClassInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    if (const ClassInfo* info = Find(type)) return info->name;
    int status = 0;
    // __cxa_demangle returns a malloc buffer, so it is released with free and not delete.
    std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(type.name());
}

std::vector<const ClassInfo*> TypeRegistry::Classes() const {
    std::vector<const ClassInfo*> out;
    for (const ClassInfo& c : classes_) out.push_back(&c);
    return out;
}

}  // namespace engine
