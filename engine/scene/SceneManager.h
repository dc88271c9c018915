#pragma once
// Loads scenes by name from content/scenes/, replacing the current one. A load asked for during a
// frame happens at the start of the next; a background load reads the file on a worker thread and
// makes the objects a batch per frame while the current scene plays on, reporting its progress
// from 0 to 0.9, and reaches 1 when the new scene takes over. A scene with errors never replaces
// the one that is running: the errors are logged and the game goes on.

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

class World;

class SceneLoadOperation {
  public:
    const std::string& sceneName() const { return name_; }
    // 0 to 0.9 while reading and making objects; 1 once the scene has taken over.
    float progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::vector<ContentError>& errors() const { return errors_; }

  private:
    friend class SceneManager;
    std::string name_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    std::vector<ContentError> errors_;
    std::future<std::shared_ptr<SceneDesc>> reading_;
    std::unique_ptr<SceneBuilder> builder_;
    bool ready_ = false;
};

class SceneManager : public System {
  public:
    SceneManager(World& world, AssetLibrary& assets, std::filesystem::path contentRoot);
    ~SceneManager() override;

    const std::filesystem::path& contentRoot() const { return contentRoot_; }
    const std::string& activeSceneName() const { return active_; }
    // How many scenes have taken over so far; moves on with every load, also of the same scene.
    std::uint64_t loadCount() const { return loadCount_; }

    // Replaces the current scene at the start of the next frame.
    void LoadScene(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // Loads and activates at once (start-up, tools, tests). On failure nothing changes.
    bool LoadNow(const std::string& name, std::vector<ContentError>* errors = nullptr);
    // Builds a scene read with ReadScene (or a prefab on its own, ReadPrefabAlone) without
    // activating it: what the content checker does, keeping what was read for its other checks.
    std::vector<ContentError> Check(const std::shared_ptr<const SceneDesc>& desc);

    // Objects made per frame by a background load.
    void SetBatchSize(std::size_t objects) { batch_ = objects; }

    void OnFrameStart(World& world) override;

  private:
    bool Build(const std::shared_ptr<const SceneDesc>& desc,
               std::vector<std::unique_ptr<GameObject>>& roots, std::vector<ContentError>& errors);
    void Activate(const std::string& name, std::vector<std::unique_ptr<GameObject>> roots);
    void Report(const std::string& name, const std::vector<ContentError>& errors);
    void StepAsync();

    World& world_;
    AssetLibrary& assets_;
    std::filesystem::path contentRoot_;
    std::string active_;
    std::uint64_t loadCount_ = 0;
    std::optional<std::string> pending_;
    std::shared_ptr<SceneLoadOperation> async_;
    std::size_t batch_ = 150;
};

}  // namespace engine
