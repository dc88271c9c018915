/*
 * Answers lookups of named assets by type and name from two stores, the current scene's
 * definitions and the assets loaded so far, and falls back to the kind's loader. Kinds have to be
 * registered before a lookup can load anything, but a lookup that finds its asset in a store never
 * consults them. Replacing the scene's assets leaves the loaded ones alone.
 */
#include "engine/scene/AssetLibrary.h"

namespace engine {

void AssetLibrary::RegisterKind(Kind kind) {
    // Registering a type again replaces its entry in place, so a type has at most one kind.
    for (Kind& k : kinds_)
        if (k.type == kind.type) {
            k = std::move(kind);
            return;
        }
    kinds_.push_back(std::move(kind));
}

const AssetLibrary::Kind* AssetLibrary::FindKind(std::string_view name) const {
    for (const Kind& k : kinds_)
        if (k.name == name) return &k;
    return nullptr;
}

const AssetLibrary::Kind* AssetLibrary::FindKind(std::type_index type) const {
    for (const Kind& k : kinds_)
        if (k.type == type) return &k;
    return nullptr;
}

std::shared_ptr<void> AssetLibrary::Find(std::type_index type, const std::string& name,
                                         std::string& error) {
    // A scene's own definition hides a loaded asset of the same type and name.
    if (auto it = scene_.find(type); it != scene_.end())
        if (auto a = it->second.find(name); a != it->second.end()) return a->second;
    if (auto it = loaded_.find(type); it != loaded_.end())
        if (auto a = it->second.find(name); a != it->second.end()) return a->second;
    const Kind* kind = FindKind(type);
    if (!kind) {
        error = "no asset kind is registered for this field";
        return nullptr;
    }
    if (!kind->load) {
        error = "no " + kind->name + " named \"" + name +
                "\" is defined in the scene's \"assets\" section";
        return nullptr;
    }
    std::shared_ptr<void> asset = kind->load(name, error);
    // A failed load is not remembered: the next lookup of that name tries again.
    if (asset) loaded_[type][name] = asset;
    return asset;
}

void AssetLibrary::SetSceneAssets(
    std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<void>>>
        assets) {
    scene_ = std::move(assets);
}

}  // namespace engine
