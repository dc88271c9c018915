/*
 * Connects the render code to the rest of the engine in two separate steps. The first describes
 * enumerations and component classes to the type registry under text names, giving the address of
 * each member so that it can be reached by name. The second gives one world its RenderScene and
 * teaches an asset library to build materials and models from JSON. The registry is reached
 * through a global accessor, while the scene and the asset kinds belong to the objects passed in.
 */
#include "engine/render/RenderModule.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Room.h"
#include "engine/render/ScreenEffect.h"
#include "engine/scene/AssetLibrary.h"

namespace engine {

// The strings are the spelling that content uses, so renaming one breaks the files that hold it
// even though the C++ still compiles. A new public setting on a component stays out of reach by
// name until it gets a Field line here, and a new enumerator until it gets a pair.
void RegisterRenderTypes() {
    auto& r = TypeRegistry::Get();
    // The registered name is "Mesh", not the C++ type's name. Parts of a model name their shapes
    // with these same words, so a change here concerns model definitions as well as mesh
    // renderers.
    r.Enum<gl::PrimitiveShape>("Mesh", {{"Box", gl::PrimitiveShape::Box},
                                        {"Plane", gl::PrimitiveShape::Plane},
                                        {"Cylinder", gl::PrimitiveShape::Cylinder},
                                        {"Sphere", gl::PrimitiveShape::Sphere},
                                        {"Quad", gl::PrimitiveShape::Quad},
                                        {"Capsule", gl::PrimitiveShape::Capsule},
                                        {"Cone", gl::PrimitiveShape::Cone},
                                        {"Gown", gl::PrimitiveShape::Gown},
                                        {"Blob", gl::PrimitiveShape::Blob}});
    r.Enum<gl::LightType>("LightType",
                          {{"Point", gl::LightType::Point}, {"Spot", gl::LightType::Spot}});
    r.Enum<CameraClear>("CameraClear", {{"SolidColor", CameraClear::SolidColor},
                                        {"Depth", CameraClear::Depth},
                                        {"Nothing", CameraClear::Nothing}});
    r.Enum<gl::FogMode>("FogMode", {{"None", gl::FogMode::None},
                                    {"ExponentialSquared", gl::FogMode::ExponentialSquared},
                                    {"Linear", gl::FogMode::Linear}});
    // Box spreads particles through the shapeSize extents; Sphere reads only shapeSize.x, as a
    // diameter.
    r.Enum<EmitterShape>("EmitterShape",
                         {{"Box", EmitterShape::Box}, {"Sphere", EmitterShape::Sphere}});
    r.Enum<gl::ParticleShape>("ParticleShape", {{"Streak", gl::ParticleShape::Streak},
                                                {"Puff", gl::ParticleShape::Puff}});
    r.Enum<gl::ParticleBlend>("ParticleBlend", {{"Alpha", gl::ParticleBlend::Alpha},
                                                {"Additive", gl::ParticleBlend::Additive}});
    r.Enum<gl::BlendMode>("BlendMode",
                          {{"Opaque", gl::BlendMode::Opaque}, {"Alpha", gl::BlendMode::Alpha}});
    r.Enum<gl::SurfacePattern>("SurfacePattern", {{"None", gl::SurfacePattern::None},
                                                  {"WoodPlanks", gl::SurfacePattern::WoodPlanks},
                                                  {"Brick", gl::SurfacePattern::Brick},
                                                  {"Plaster", gl::SurfacePattern::Plaster},
                                                  {"Wallpaper", gl::SurfacePattern::Wallpaper},
                                                  {"Shingles", gl::SurfacePattern::Shingles},
                                                  {"WetGrass", gl::SurfacePattern::WetGrass},
                                                  {"WetEarth", gl::SurfacePattern::WetEarth},
                                                  {"Stone", gl::SurfacePattern::Stone},
                                                  {"Metal", gl::SurfacePattern::Metal}});
    // The choice matters most on models: MeshUv follows the uv laid along each part, while Box
    // runs one pattern across the whole model.
    r.Enum<gl::PatternMapping>("PatternMapping", {{"Box", gl::PatternMapping::Box},
                                                  {"MeshUv", gl::PatternMapping::MeshUv}});

    r.Class<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("viewport", &Camera::viewport);
    // Has no fields of its own here; it is registered so that the mesh and figure renderers can
    // name it as their base.
    r.Class<Renderer>("Renderer");
    // Both a primitive and a model can be named; the model is the one built by the "Model" asset
    // kind installed below.
    r.Class<MeshRenderer>("MeshRenderer")
        .Base<Renderer>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("model", &MeshRenderer::model)
        .Field("material", &MeshRenderer::material);
    r.Class<FigureRenderer>("FigureRenderer")
        .Base<Renderer>()
        .Field("material", &FigureRenderer::material);
    r.Class<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("innerSpotAngle", &Light::innerSpotAngle)
        .Field("cullingMask", &Light::cullingMask);
    r.Class<Room>("Room").Field("center", &Room::center).Field("size", &Room::size);
    r.Class<Opening>("Opening").Field("center", &Opening::center).Field("size", &Opening::size);
    // The fog mode is one of the names registered above, so it is written as a word such as
    // "Linear".
    r.Class<RenderSettings>("RenderSettings")
        .Field("ambient", &RenderSettings::ambient)
        .Field("fogMode", &RenderSettings::fogMode)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("exposure", &RenderSettings::exposure);
    // Only the settings are listed. The live particles, the clock, the emission debt and the
    // generator's state are private and stay unregistered, so a system described by these fields
    // begins with no particles and is started by playOnAwake or by Play.
    r.Class<ParticleSystem>("ParticleSystem")
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeSize", &ParticleSystem::shapeSize)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("velocity", &ParticleSystem::velocity)
        .Field("velocitySpread", &ParticleSystem::velocitySpread)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("size", &ParticleSystem::size)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("color", &ParticleSystem::color)
        .Field("fadeIn", &ParticleSystem::fadeIn)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("renderShape", &ParticleSystem::renderShape)
        .Field("blend", &ParticleSystem::blend)
        .Field("lit", &ParticleSystem::lit)
        .Field("streakSeconds", &ParticleSystem::streakSeconds)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop);
    // The shared base of the effects below, registered without fields; each effect adds its own
    // single strength value.
    r.Class<ScreenEffect>("ScreenEffect");
    r.Class<BlurEffect>("BlurEffect").Base<ScreenEffect>().Field("amount", &BlurEffect::amount);
    r.Class<NoiseAndScratches>("NoiseAndScratches")
        .Base<ScreenEffect>()
        .Field("intensity", &NoiseAndScratches::intensity);
}

// Call this before the world's render components are enabled. A particle system, for one, looks
// the RenderScene up in OnEnable and quietly goes without when there is none, and nothing adds it
// later unless it is enabled again.
void InstallRenderScene(World& world, AssetLibrary& assets) {
    world.AddSystem<RenderScene>(world);
    // Each kind pairs a name with the type its builder really returns. The builder hands back a
    // shared_ptr<void>, which no longer tells the type, so the typeid beside it must match the
    // object made; the pointer still destroys the object correctly, since a shared_ptr keeps the
    // deleter it was created with.
    assets.RegisterKind(
        {"Material", typeid(Material),
         [](const nlohmann::json& def, std::string& error) -> std::shared_ptr<void> {
             return Material::FromJson("", def, error);
         },
         nullptr});
    assets.RegisterKind(
        {"Model", typeid(Model),
         [](const nlohmann::json& def, std::string& error) -> std::shared_ptr<void> {
             // A wrong definition comes back as null with the reason in error, and both pass
             // through unchanged.
             return Model::FromJson(def, error);
         },
         nullptr});
}

}  // namespace engine
