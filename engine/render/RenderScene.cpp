/*
 * Keeps lists of the enabled render components and tells objects when a camera begins or ceases to
 * see them. Components come and go through Add and Remove; each late frame refreshes the camera
 * views, then tests the watched renderers and reports changes through SetVisible. A version number
 * on the views lets a renderer reuse its last answer while neither it nor a view has changed.
 * Handlers may switch or destroy things in the middle of the walk, so the lists hold Refs that are
 * checked before use.
 */
#include "engine/render/RenderScene.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Room.h"
#include "engine/render/ScreenEffect.h"

namespace engine {

template <class T>
void RenderScene::Erase(std::vector<Ref<T>>& list, T& item) {
    // Also sweeps out entries whose object is already gone.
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
    Watch(r);
}
void RenderScene::Remove(Renderer& r) {
    // A renderer switched off is no longer seen, and its object hears of it.
    if (r.watched_ && r.visible_) SetVisible(r, false);
    Erase(renderers_, r);
    if (r.watched_) Erase(watched_, r);
    r.watched_ = false;
}

// An unwatched renderer has its visible flag cleared, so if a listener arrives later, the first
// sighting counts as a change and is reported.
void RenderScene::Watch(Renderer& r) {
    const auto& components = r.gameObject().components();
    r.watched_ = std::any_of(components.begin(), components.end(),
                             [](const auto& c) { return c->HearsVisibility(); });
    if (r.watched_)
        watched_.emplace_back(&r);
    else
        r.visible_ = false;
}

void RenderScene::WatchAgain() {
    // Dead entries must go first, because the loop below dereferences each one. Renderers that
    // stay watched keep their visible flag and so are not told twice.
    std::erase_if(renderers_, [](const Ref<Renderer>& r) { return !r; });
    watched_.clear();
    for (const Ref<Renderer>& r : renderers_) Watch(*r);
    listenersVersion_ = world_.visibilityListenersVersion();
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

void RenderScene::Add(Room& r) {
    rooms_.emplace_back(&r);
}
void RenderScene::Remove(Room& r) {
    Erase(rooms_, r);
}
void RenderScene::Add(Opening& o) {
    openings_.emplace_back(&o);
}
void RenderScene::Remove(Opening& o) {
    Erase(openings_, o);
}

void RenderScene::SetScreenSize(int width, int height) {
    // A zero size, as a minimised window may give, keeps the last ratio; 1280 by 720 gives 1.78.
    if (width > 0 && height > 0) aspect_ = static_cast<float>(width) / static_cast<float>(height);
}

void RenderScene::UpdateViews() {
    bool changed = views_.size() != cameras_.size();
    views_.resize(cameras_.size());
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        View& view = views_[i];
        const Camera* camera = cameras_[i].get();
        const bool active = camera && camera->IsActiveAndEnabled();
        // Views are matched to cameras by index, so removing a camera shifts the later ones and
        // counts as a change.
        if (view.camera.get() != camera || view.active != active) changed = true;
        view.camera = cameras_[i];
        view.active = active;
        // An inactive view keeps its old numbers and frustum; SeenInViews skips it, and on its
        // return the comparison below rebuilds it only if something differs.
        if (!active) continue;
        const Transform& t = camera->transform();
        const glm::vec3 position = t.position();
        const glm::quat rotation = t.rotation();
        const auto mask = static_cast<std::uint32_t>(camera->cullingMask);
        const float aspect = camera->Aspect(aspect_);
        if (mask != view.cullingMask || position != view.position || rotation != view.rotation ||
            camera->fieldOfView != view.fieldOfView || camera->nearClipPlane != view.nearClip ||
            camera->farClipPlane != view.farClip || aspect != view.aspect) {
            changed = true;
            view.cullingMask = mask;
            view.position = position;
            view.rotation = rotation;
            view.fieldOfView = camera->fieldOfView;
            view.nearClip = camera->nearClipPlane;
            view.farClip = camera->farClipPlane;
            view.aspect = aspect;
            const gl::Camera c = camera->ToRenderer();
            view.frustum = gl::Frustum(gl::ProjectionMatrix(c, aspect) * gl::ViewMatrix(c));
        }
    }
    if (changed) ++viewsVersion_;
}

// Tests afresh against the stored views, so it also answers for renderers that are not watched.
// One without bounds is never seen.
bool RenderScene::Sees(const Renderer& r) const {
    glm::vec3 center;
    float radius;
    return r.WorldBounds(center, radius) && SeenInViews(center, radius, r.gameObject().layer());
}

bool RenderScene::SeenInViews(const glm::vec3& center, float radius, int layer) const {
    for (const View& view : views_) {
        // The layer is a bit position: layer 3 tests bit value 8. It must lie within 0 to 31 for
        // the shift to be defined.
        if (!view.active || !(view.cullingMask & (1u << layer))) continue;
        if (view.frustum.Intersects({center, radius})) return true;
    }
    return false;
}

void RenderScene::SetVisible(Renderer& r, bool visible) {
    // Set before the calls, so a handler that switches this renderer off reaches Remove with the
    // new state: it is told of invisibility after becoming visible, but not a second time while
    // becoming invisible.
    r.visible_ = visible;
    // Copied because a handler may add or destroy components, which would upset a walk over the
    // object's own list.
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
    UpdateViews();
    // Components that hear of visibility came or went: which objects listen is worked out again.
    if (listenersVersion_ != world_.visibilityListenersVersion()) WatchAgain();
    // Visibility calls may switch renderers on and off; walk a copy (kept, so that a frame
    // allocates nothing for it).
    walk_ = watched_;
    for (auto& ref : walk_) {
        Renderer* r = ref.get();
        if (!r || !r->IsActiveAndEnabled()) continue;
        glm::vec3 center;
        float radius;
        const bool bounded = r->WorldBounds(center, radius);
        const int layer = r->gameObject().layer();
        // Any difference in views, layer or bounds forces a new test. Centre and radius are
        // compared only when bounded, as they may be unset otherwise.
        if (r->seenViewsVersion_ != viewsVersion_ || r->seenBounded_ != bounded ||
            r->seenLayer_ != layer ||
            (bounded && (r->seenCenter_ != center || r->seenRadius_ != radius))) {
            r->seen_ = bounded && SeenInViews(center, radius, layer);
            r->seenViewsVersion_ = viewsVersion_;
            r->seenBounded_ = bounded;
            r->seenLayer_ = layer;
            r->seenCenter_ = bounded ? center : glm::vec3(0.0f);
            r->seenRadius_ = bounded ? radius : 0.0f;
        }
        // Kept apart from the cached answer: Remove clears visible_ but leaves seen_, so a
        // renderer switched off and on again in an unchanged view is reported visible without a
        // new test.
        if (r->seen_ != r->visible_) {
            SetVisible(*r, r->seen_);
            // What the objects did on hearing it may have moved or switched a camera.
            UpdateViews();
        }
    }
    std::erase_if(watched_, [](const Ref<Renderer>& r) { return !r; });
}

// Drops everything without any visibility calls. The views version is not reset, so answers
// stamped under the old scene's views do not match once new cameras raise it.
void RenderScene::OnSceneUnloaded(World&) {
    cameras_.clear();
    renderers_.clear();
    watched_.clear();
    walk_.clear();
    lights_.clear();
    particles_.clear();
    effects_.clear();
    rooms_.clear();
    openings_.clear();
    views_.clear();
}

}  // namespace engine
