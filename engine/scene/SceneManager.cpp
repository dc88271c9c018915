/*
 * Turns scene names into running scenes, either in one go or spread over frames. Both ways read a
 * description, make its objects with a SceneBuilder, resolve them, and only then touch the world,
 * so errors found on the way leave the current scene in place. Requests only set state, and
 * OnFrameStart acts on it, with a direct request going ahead of a background one. The manager and
 * the caller share a background load's operation object, whose done flag stops further steps.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world, AssetLibrary& assets, std::filesystem::path contentRoot)
    : world_(world), assets_(assets), contentRoot_(std::move(contentRoot)) {}

SceneManager::~SceneManager() {
    // The future is no longer valid once StepAsync has taken its result, and waiting on it then
    // would be undefined.
    if (async_ && async_->reading_.valid()) async_->reading_.wait();
}

void SceneManager::LoadScene(const std::string& name) {
    // A second request before the next frame overwrites the first.
    pending_ = name;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    std::filesystem::path root = contentRoot_;
    // The worker gets its own copies of the path and name, so it shares no state with the manager.
    op->reading_ = std::async(std::launch::async, [root, name] {
        return std::make_shared<SceneDesc>(ReadScene(root, name));
    });
    if (async_ && !async_->done_) {
        // A second background load replaces the first, as the last request is the one wanted.
        async_->failed_ = true;
        async_->done_ = true;
    }
    async_ = op;
    return op;
}

void SceneManager::Report(const std::string& name, const std::vector<ContentError>& errors) {
    LogError("scene {} was not loaded: {} problem{} (the current scene goes on)", name,
             errors.size(), errors.size() == 1 ? "" : "s");
    for (const ContentError& e : errors) LogError("  {}", e.ToString());
}

bool SceneManager::Build(const std::shared_ptr<const SceneDesc>& desc,
                         std::vector<std::unique_ptr<GameObject>>& roots,
                         std::vector<ContentError>& errors) {
    SceneBuilder builder(world_, assets_, desc);
    // SIZE_MAX lifts the batch limit, so one call is meant to make every object before Resolve.
    builder.Build(SIZE_MAX);
    if (!builder.Resolve()) {
        errors = builder.errors();
        return false;
    }
    roots = builder.TakeRoots();
    return true;
}

void SceneManager::Activate(const std::string& name,
                            std::vector<std::unique_ptr<GameObject>> roots) {
    world_.UnloadScene();
    active_ = name;
    ++loadCount_;
    world_.events().Write("scene", {{"name", name}});
    world_.AdoptRoots(std::move(roots));
}

bool SceneManager::LoadNow(const std::string& name, std::vector<ContentError>* errorsOut) {
    auto desc = std::make_shared<SceneDesc>(ReadScene(contentRoot_, name));
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<ContentError> errors;
    if (!Build(desc, roots, errors)) {
        Report(name, errors);
        if (errorsOut) *errorsOut = std::move(errors);
        return false;
    }
    Activate(name, std::move(roots));
    return true;
}

std::vector<ContentError> SceneManager::Check(const std::shared_ptr<const SceneDesc>& desc) {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<ContentError> errors;
    // The result can be ignored because errors stays empty on success; the objects built are
    // destroyed on return.
    Build(desc, roots, errors);
    return errors;
}

void SceneManager::StepAsync() {
    SceneLoadOperation& op = *async_;
    if (op.done_) return;
    if (op.ready_) {
        // Everything was made and resolved last frame: the new scene takes over now.
        op.progress_ = 1.0f;
        // Set before Activate, so a LoadSceneAsync call during activation would not mark this load
        // as failed.
        op.done_ = true;
        std::vector<std::unique_ptr<GameObject>> roots = op.builder_->TakeRoots();
        op.builder_.reset();
        Activate(op.name_, std::move(roots));
        return;
    }
    // No builder yet means the description is still to be collected, which a future allows only
    // once.
    if (!op.builder_) {
        // Waiting here rather than polling keeps a headless run's frames the same on every machine.
        std::shared_ptr<SceneDesc> desc = op.reading_.get();
        op.builder_ = std::make_unique<SceneBuilder>(world_, assets_, desc);
        op.progress_ = 0.1f;
        return;
    }
    bool made = op.builder_->Build(batch_);
    // Making objects covers 0.1 to 0.9: a builder at 0.5 gives 0.1 + 0.4 = 0.5.
    op.progress_ = 0.1f + 0.8f * op.builder_->progress();
    if (!made) return;
    if (!op.builder_->Resolve()) {
        op.errors_ = op.builder_->errors();
        op.builder_.reset();
        op.failed_ = true;
        op.done_ = true;
        Report(op.name_, op.errors_);
        return;
    }
    op.progress_ = 0.9f;
    op.ready_ = true;
}

void SceneManager::OnFrameStart(World&) {
    if (pending_) {
        std::string name = std::move(*pending_);
        // Moving the string out leaves the optional engaged, so without this the load would repeat
        // every frame. Clearing it before LoadNow also keeps a request made during the load.
        pending_.reset();
        // A direct load wins over a background one still under way.
        if (async_ && !async_->done_) {
            async_->failed_ = true;
            async_->done_ = true;
        }
        LoadNow(name);
        return;
    }
    if (async_) StepAsync();
}

}  // namespace engine
