#pragma once
// Named assets that scene fields refer to by name: sound clips, animation clips, animator
// controllers, materials, meshes. Each module registers the kinds it owns: how a scene defines one
// inline (in its "assets" section) and, for kinds kept in files, how one is loaded by name. Loaded
// assets are kept for the life of the world; scene-defined ones for the life of their scene.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/System.h"

namespace engine {

class AssetLibrary : public System {
  public:
    struct Kind {
        std::string name;  // As written in a scene's "assets" section: "Material", "AnimationClip".
        std::type_index type = typeid(void);
        // Builds an asset from its definition in a scene; reports problems through `error`.
        std::function<std::shared_ptr<void>(const nlohmann::json& definition, std::string& error)>
            define;
        // Loads an asset by name from content (sounds from the build's sound folder); null if the
        // kind has no files.
        std::function<std::shared_ptr<void>(const std::string& name, std::string& error)> load;
    };

    void RegisterKind(Kind kind);
    const Kind* FindKind(std::string_view name) const;
    const Kind* FindKind(std::type_index type) const;

    // Looks in the assets defined for the scene being loaded, then the loaded ones, then loads.
    std::shared_ptr<void> Find(std::type_index type, const std::string& name, std::string& error);

    // The assets a scene defines, made while it loads; the next scene's replace them (components
    // that use them keep their own references).
    void SetSceneAssets(
        std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<void>>>
            assets);

  private:
    std::vector<Kind> kinds_;
    std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<void>>>
        scene_;
    std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<void>>>
        loaded_;
};

}  // namespace engine
