#pragma once
// A scene file read into plain descriptions of objects and components, with prefabs expanded and
// their overrides applied, before anything is instantiated. Reading needs no world, so it can run
// on a worker thread while the current scene plays on.
//
// Scene file: {"assets": {Kind: {name: definition}}, "objects": [object, ...]}
// Object: {"name", "tag", "layer", "active", "id", "position", "rotation", "scale",
//          "components": [{"type": "Doors", "enabled": false, field: value, ...}],
//          "children": [object, ...]}
//      or {"prefab": "door", "name", ..., "set": {relative path: {object keys or Component:
//          {fields}}}, "components": [...], "children": [...]}: the prefab's object with the
//          instance's keys over its own, and the instance's components and children after the
//          prefab's
// Prefab file: {"assets": {...}, "object": object}
// Shared assets: content/assets.json, {Kind: {name: definition}}, read before every scene's own.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/ContentError.h"
#include "engine/scene/JsonDocument.h"

namespace engine {

struct SourceRef {
    std::shared_ptr<const JsonDocument> doc;
    std::string pointer;
    std::string file() const { return doc ? doc->file : std::string(); }
    int line() const { return doc ? doc->LineOf(pointer) : 0; }
};

struct FieldDesc {
    std::string name;
    nlohmann::json value;
    SourceRef where;
};

struct ComponentDesc {
    std::string type;
    bool enabled = true;
    std::vector<FieldDesc> fields;
    SourceRef where;
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    std::string id;
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    SourceRef where;
};

struct AssetDesc {
    std::string kind;
    std::string name;
    nlohmann::json definition;
    SourceRef where;
};

struct SceneDesc {
    std::string name;
    std::vector<ObjectDesc> roots;
    std::vector<AssetDesc> assets;
    std::vector<ContentError> errors;
    std::size_t objectCount = 0;
};

// Reads content/scenes/<name>.json and the prefabs it uses (content/prefabs/<prefab>.json).
SceneDesc ReadScene(const std::filesystem::path& contentRoot, const std::string& name);
// A scene holding one instance of the prefab, so a prefab that no scene uses is checked too.
SceneDesc ReadPrefabAlone(const std::filesystem::path& contentRoot, const std::string& prefab);

}  // namespace engine
