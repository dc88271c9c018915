#pragma once
// Turns a scene description into staged objects of a world: objects and components are made and
// their fields read, then, once every object exists, references are resolved. Nothing gets a life
// call until the whole scene is handed to the world, and a scene with any error is thrown away
// whole: the world never starts a half-loaded scene.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneDescription.h"

namespace engine {

class GameObject;
class World;

class SceneBuilder {
  public:
    SceneBuilder(World& world, AssetLibrary& assets, std::shared_ptr<const SceneDesc> desc);
    ~SceneBuilder();

    // Makes up to `budget` more objects; returns true once every object has been made.
    bool Build(std::size_t budget);
    // Resolves every reference. Returns false if the scene has any error (see errors()).
    bool Resolve();
    // Fraction of objects made so far, 0 to 1.
    float progress() const;

    const std::vector<ContentError>& errors() const { return errors_; }
    // The built roots, for the world to adopt. Only after Resolve succeeded.
    std::vector<std::unique_ptr<GameObject>> TakeRoots();

  private:
    struct Deferred {
        GameObject* holder;
        std::string path;
        std::function<std::string(GameObject*)> assign;
        SourceRef where;
        std::string objectPath;
        std::string field;
    };
    struct Pending {
        const ObjectDesc* desc;
        GameObject* parent;
    };
    class Reader;

    void DefineAssets();
    void MakeObject(const ObjectDesc& desc, GameObject* parent);
    GameObject* ResolvePath(GameObject* holder, const std::string& path) const;
    void Error(const SourceRef& at, const std::string& objectPath, const std::string& field,
               std::string message);

    World& world_;
    AssetLibrary& assets_;
    std::shared_ptr<const SceneDesc> desc_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Pending> pending_;
    std::size_t made_ = 0;
    std::vector<Deferred> deferred_;
    std::unordered_map<std::string, GameObject*> ids_;
    std::vector<ContentError> errors_;
};

}  // namespace engine
