#pragma once
// The render components of a world, gathered as they are switched on and off: cameras, renderers,
// lights, particle systems, screen effects, rooms and openings. Every frame, headless too, it works
// out which renderers an enabled camera sees (by frustum, with each camera's culling mask) and
// calls OnBecameVisible / OnBecameInvisible on their objects' components when that changes. Only
// the renderers of objects with a component that hears these calls are followed so; whether any
// other renderer is seen is worked out when asked (Renderer::IsVisible).
//
// Each camera's frustum is worked out once a frame, and again only after a visibility call (which
// may move or switch cameras); a renderer whose bounds are those of the last frame, under frusta
// that are those of the last frame, keeps its answer without a test. The answers are the ones a
// test of every renderer against every camera would give.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "engine/render/gl/CameraMath.h"

namespace engine {

class Camera;
class Light;
class Opening;
class ParticleSystem;
class Renderer;
class Room;
class ScreenEffect;
class World;

class RenderScene : public System {
  public:
    explicit RenderScene(World& world) : world_(world) {}

    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(Renderer& r);
    void Remove(Renderer& r);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    void Add(ScreenEffect& e);
    void Remove(ScreenEffect& e);
    void Add(Room& r);
    void Remove(Room& r);
    void Add(Opening& o);
    void Remove(Opening& o);

    // The screen the cameras draw on; their aspect ratio follows it.
    void SetScreenSize(int width, int height);
    float screenAspect() const { return aspect_; }

    const std::vector<Ref<Camera>>& cameras() const { return cameras_; }
    const std::vector<Ref<Renderer>>& renderers() const { return renderers_; }
    // Whether an enabled camera, as the cameras stood at the end of the last frame, sees it.
    bool Sees(const Renderer& r) const;
    const std::vector<Ref<Light>>& lights() const { return lights_; }
    const std::vector<Ref<ParticleSystem>>& particleSystems() const { return particles_; }
    const std::vector<Ref<ScreenEffect>>& effects() const { return effects_; }
    const std::vector<Ref<Room>>& rooms() const { return rooms_; }
    const std::vector<Ref<Opening>>& openings() const { return openings_; }

    void OnLateFrame(World& world) override;
    void OnSceneUnloaded(World& world) override;

  private:
    // What a camera's frustum is made from, and the frustum.
    struct View {
        Ref<Camera> camera;
        bool active = false;
        std::uint32_t cullingMask = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fieldOfView = 0.0f;
        float nearClip = 0.0f;
        float farClip = 0.0f;
        float aspect = 0.0f;
        gl::Frustum frustum{glm::mat4(1.0f)};
    };

    // Brings the views up to date with the cameras; the views' version moves on when any differs.
    void UpdateViews();
    bool SeenInViews(const glm::vec3& center, float radius, int layer) const;
    // Follows the renderer every frame when its object hears of visibility.
    void Watch(Renderer& r);
    // Works out again which renderers are followed, once listeners have come or gone.
    void WatchAgain();
    void SetVisible(Renderer& r, bool visible);
    template <class T>
    static void Erase(std::vector<Ref<T>>& list, T& item);

    World& world_;
    float aspect_ = 16.0f / 9.0f;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Renderer>> renderers_;
    // The renderers followed every frame, and the copy OnLateFrame walks.
    std::vector<Ref<Renderer>> watched_;
    std::vector<Ref<Renderer>> walk_;
    std::uint64_t listenersVersion_ = 0;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::vector<Ref<ScreenEffect>> effects_;
    std::vector<Ref<Room>> rooms_;
    std::vector<Ref<Opening>> openings_;
    std::vector<View> views_;
    // Starts past 0, which a renderer that has never been tested holds.
    std::uint64_t viewsVersion_ = 1;
};

}  // namespace engine
