#include "engine/render/RenderScene.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenEffect.h"
#include "engine/render/gl/CameraMath.h"

namespace engine {

template <class T>
void RenderScene::Erase(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
}

void RenderScene::Add(Camera& c) {
    cameras_.emplace_back(&c);
}
void RenderScene::Remove(Camera& c) {
    Erase(cameras_, c);
}
void RenderScene::Add(Renderer& r) {
    renderers_.emplace_back(&r);
}
void RenderScene::Remove(Renderer& r) {
    // A renderer switched off is no longer seen, and its object hears of it.
    if (r.visible_) SetVisible(r, false);
    Erase(renderers_, r);
}
void RenderScene::Add(Light& l) {
    lights_.emplace_back(&l);
}
void RenderScene::Remove(Light& l) {
    Erase(lights_, l);
}
void RenderScene::Add(ParticleSystem& p) {
    particles_.emplace_back(&p);
}
void RenderScene::Remove(ParticleSystem& p) {
    Erase(particles_, p);
}
void RenderScene::Add(ScreenEffect& e) {
    effects_.emplace_back(&e);
}
void RenderScene::Remove(ScreenEffect& e) {
    Erase(effects_, e);
}

void RenderScene::SetScreenSize(int width, int height) {
    if (width > 0 && height > 0) aspect_ = static_cast<float>(width) / static_cast<float>(height);
}

bool RenderScene::Seen(const glm::vec3& center, float radius, int layer) const {
    for (const auto& ref : cameras_) {
        const Camera* camera = ref.get();
        if (!camera || !camera->isActiveAndEnabled()) continue;
        if (!(static_cast<std::uint32_t>(camera->cullingMask) & (1u << layer))) continue;
        gl::Camera c = camera->ToRenderer();
        gl::Frustum frustum(gl::ProjectionMatrix(c, camera->Aspect(aspect_)) * gl::ViewMatrix(c));
        if (frustum.Intersects({center, radius})) return true;
    }
    return false;
}

void RenderScene::SetVisible(Renderer& r, bool visible) {
    r.visible_ = visible;
    std::vector<Ref<Component>> receivers;
    for (const auto& c : r.gameObject().components()) receivers.emplace_back(c.get());
    for (auto& ref : receivers) {
        if (Component* c = ref.get()) {
            if (visible)
                ComponentEvents::BecameVisible(*c);
            else
                ComponentEvents::BecameInvisible(*c);
        }
    }
}

void RenderScene::OnLateFrame(World&) {
    // Visibility calls may switch renderers on and off; walk a copy.
    std::vector<Ref<Renderer>> renderers = renderers_;
    for (auto& ref : renderers) {
        Renderer* r = ref.get();
        if (!r || !r->isActiveAndEnabled()) continue;
        glm::vec3 center;
        float radius;
        bool seen = r->WorldBounds(center, radius) && Seen(center, radius, r->gameObject().layer());
        if (seen != r->visible_) SetVisible(*r, seen);
    }
    std::erase_if(renderers_, [](const Ref<Renderer>& r) { return !r; });
}

void RenderScene::OnSceneUnloaded(World&) {
    cameras_.clear();
    renderers_.clear();
    lights_.clear();
    particles_.clear();
    effects_.clear();
}

}  // namespace engine
