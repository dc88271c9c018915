/*
 * Turns the world's render components into one frame description and hands it to the renderer.
 * Drawing to the window, to a target or to a screenshot goes through Build, which clears the
 * shared frame and fills it from the RenderScene's lists. Rooms and openings are gathered before
 * mesh renderers, because a still renderer is placed among them when the static batches take it.
 * Uploaded meshes and materials are kept in maps stamped with the frame counter, and those long
 * idle are released on every sixtieth Build. Particles are moved in OnLateFrame, apart from
 * drawing.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Room.h"
#include "engine/render/ScreenEffect.h"
#include "engine/render/gl/Image.h"

namespace engine {

RenderSystem::RenderSystem(World& world, gl::GraphicsDevice& device)
    : world_(world),
      device_(device),
      renderer_(std::make_unique<gl::Renderer>(device)),
      batches_([this](const gl::MeshData& mesh) { return renderer_->CreateMesh(mesh); },
               [this](gl::MeshHandle mesh) { renderer_->DestroyMesh(mesh); }) {
    // Mid grey, for whatever has no material. It is kept outside materials_, so the idle sweep
    // never drops it.
    gl::Material fallback;
    fallback.baseColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fallbackMaterial_ = renderer_->CreateMaterial(fallback);
    // The frame's rooms are gathered before its renderers are taken.
    batches_.SetPlacer([this](glm::vec3 lo, glm::vec3 hi) {
        return StaticBatches::Placement{placedLayout_.PlaceOf(lo, hi),
                                        placedLayout_.Touched(lo, hi)};
    });
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::OnLateFrame(World& world) {
    RenderScene* scene = world.GetSystem<RenderScene>();
    if (!scene) return;
    const float dt = static_cast<float>(world.time().deltaTime);
    for (const auto& ref : scene->particleSystems())
        if (ParticleSystem* p = ref.get(); p && p->IsActiveAndEnabled()) p->Simulate(dt);
}

// Uploads a material on first use and sends its current values again on each later call, so edits
// need no change flag. Build calls it through a cache of its own, once for each distinct material
// in a frame.
gl::MaterialHandle RenderSystem::HandleFor(const Material* material) {
    if (!material) return fallbackMaterial_;
    auto it = materials_.find(material);
    if (it == materials_.end())
        it = materials_
                 .emplace(material, Uploaded{renderer_->CreateMaterial(material->ToRenderer()), 0})
                 .first;
    else
        renderer_->SetMaterial(it->second.handle, material->ToRenderer());
    it->second.lastUsed = frames_;
    return it->second.handle;
}

gl::MeshHandle RenderSystem::MeshFor(const MeshRenderer& r) {
    const Model* model = r.model.get();
    if (!model) return renderer_->Primitive(r.mesh);
    auto it = models_.find(model);
    // The map is keyed by address, so an expired entry may belong to an earlier model that lived
    // where this one does now. Its mesh is dropped and the model uploaded afresh.
    if (it != models_.end() && it->second.model.expired()) {
        renderer_->DestroyMesh(it->second.mesh);
        models_.erase(it);
        it = models_.end();
    }
    if (it == models_.end())
        it = models_
                 .emplace(model,
                          UploadedModel{r.model.shared(), renderer_->CreateMesh(model->mesh()), 0})
                 .first;
    it->second.lastUsed = frames_;
    return it->second.mesh;
}

void RenderSystem::ForgetUnusedModels() {
    constexpr std::uint64_t kIdleFrames = 300;
    for (auto it = models_.begin(); it != models_.end();) {
        // An expired model goes at the next sweep, however lately it was drawn. A living one last
        // drawn in frame 100 is idle for more than 300 frames from frame 401 on, and so goes in
        // the sweep of frame 420.
        if (frames_ - it->second.lastUsed > kIdleFrames || it->second.model.expired()) {
            renderer_->DestroyMesh(it->second.mesh);
            it = models_.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderSystem::ForgetUnusedMaterials() {
    // Materials of scenes left behind are dropped once nothing has drawn with them for a while.
    constexpr std::uint64_t kIdleFrames = 300;
    for (auto it = materials_.begin(); it != materials_.end();) {
        if (frames_ - it->second.lastUsed > kIdleFrames) {
            renderer_->DestroyMaterial(it->second.handle);
            it = materials_.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderSystem::Build(int width, int height) {
    // Each Build counts as a frame, a screenshot as much as a window draw, so idle times are
    // measured in draws and not in seconds.
    ++frames_;
    if (frames_ % 60 == 0) {
        ForgetUnusedMaterials();
        ForgetUnusedModels();
    }
    frame_.Clear();
    RenderScene* scene = world_.GetSystem<RenderScene>();
    if (scene) {
        scene->SetScreenSize(width, height);
        for (const auto& ref : scene->cameras())
            if (const Camera* c = ref.get(); c && c->IsActiveAndEnabled())
                frame_.cameras.push_back(c->ToRenderer());

        for (const auto& ref : scene->rooms())
            if (const Room* r = ref.get(); r && r->IsActiveAndEnabled())
                frame_.rooms.push_back(r->ToRenderer());
        for (const auto& ref : scene->openings())
            if (const Opening* o = ref.get(); o && o->IsActiveAndEnabled())
                frame_.openings.push_back(o->ToRenderer());
        // A batch's place names its room by number.
        if (placedLayout_.Set(frame_.rooms, frame_.openings)) batches_.PlaceAgain();

        // Materials are refreshed once a frame, so a change made by the game shows everywhere.
        std::unordered_map<const Material*, gl::MaterialHandle> used;
        // Null is a key too, so renderers and batches without a material share the fallback
        // handle.
        auto handle = [&](const Material* m) {
            auto it = used.find(m);
            if (it == used.end()) it = used.emplace(m, HandleFor(m)).first;
            return it->second;
        };
        for (const auto& ref : scene->renderers()) {
            // The list holds the base type; only mesh renderers are drawn from it.
            const auto* r = dynamic_cast<const MeshRenderer*>(ref.get());
            if (!r || !r->Drawn()) continue;
            const glm::mat4& world = r->transform().localToWorld();
            // A renderer that has joined a batch is drawn there and must not be listed twice. Take
            // has to be asked about moving ones as well, since that is how the batches count the
            // frames a renderer has kept still.
            if (batches_.Take(*r, world)) continue;
            frame_.items.push_back(
                {MeshFor(*r), handle(r->DrawnMaterial()), world, r->gameObject().layer()});
        }
        // Batch vertices are already in world space, hence the identity matrix. A depth batch
        // carries no material: it gets the fallback handle, and the comparison with null marks it
        // out from the others.
        for (const StaticBatches::Draw& batch : batches_.Finish())
            frame_.items.push_back({batch.mesh, handle(batch.material), glm::mat4(1.0f),
                                    batch.layer, true, batch.material == nullptr, batch.place,
                                    batch.rooms});
        for (const auto& ref : scene->lights())
            if (const Light* l = ref.get(); l && l->IsActiveAndEnabled())
                frame_.lights.push_back(l->ToRenderer());
        for (const auto& ref : scene->particleSystems()) {
            ParticleSystem* p = ref.get();
            if (!p || !p->IsActiveAndEnabled()) continue;
            // A system first drawn before any frame has moved it (a screenshot right after the
            // display opened) is brought up to speed here; later this moves nothing.
            p->Simulate(0.0f);
            if (p->particleCount() == 0) continue;
            frame_.particles.emplace_back();
            p->Fill(frame_.particles.back());
        }
        for (const auto& ref : scene->effects())
            if (const ScreenEffect* e = ref.get(); e && e->IsActiveAndEnabled())
                e->Apply(frame_.effects, world_.time().unscaledTime);
    }
    if (const RenderSettings* settings = world_.FindFirst<RenderSettings>())
        frame_.environment = settings->ToRenderer();
    if (painter_) painter_(frame_.overlay, width, height);
}

void RenderSystem::DrawToWindow() {
    glm::ivec2 size = device_.DrawableSize();
    Build(size.x, size.y);
    renderer_->RenderToWindow(frame_);
}

void RenderSystem::Draw(gl::RenderTarget& target) {
    Build(target.width(), target.height());
    renderer_->Render(frame_, target);
}

bool RenderSystem::Screenshot(const std::string& path, int width, int height) {
    gl::RenderTarget target(width, height);
    Draw(target);
    if (!gl::WritePng(target.Read(), path)) {
        LogError("cannot write the screenshot {}", path);
        return false;
    }
    return true;
}

}  // namespace engine
