/*
 * Builds one fixed scene for the render tests: a furnished room with an open door, a rainy garden
 * beyond it, and the lamps, fire and particles of both. The constructor creates the materials once
 * and keeps their handles; Fill then clears a frame and lists camera, items, lights and particles
 * from them. Indoors and outdoors are kept apart by layer, which the lights' masks select. The
 * random numbers start from the same seed in each Fill, so repeated calls describe the same scene.
 * Lengths are in metres, Y is up, and the garden lies towards +Z.
 */
#include "TestRoom.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine::gl::testing {
namespace {

// A fixed little generator, so the rain falls the same on every machine and library.
class Sequence {
  public:
    explicit Sequence(std::uint32_t seed) : state_(seed) {}
    float Range(float lo, float hi) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence does not depend on
        // the compiler.
        state_ = state_ * 1664525u + 1013904223u;
        // The upper 24 bits are used: they vary better than the low ones in this kind of
        // generator, and a float holds them exactly. Divided by 2^24 they give a fraction from 0
        // to just below 1; 8388608 gives 0.5, so Range(-3, 7) returns 2.
        return lo + (hi - lo) * static_cast<float>(state_ >> 8) / 16777216.0f;
    }

  private:
    std::uint32_t state_;
};

// Opaque, with everything not set here left at Material's defaults; callers that need shine or
// glow change the returned copy before creating the material.
Material Surface(glm::vec3 color, SurfacePattern pattern, float scale = 1.0f) {
    Material m;
    m.baseColor = glm::vec4(color, 1.0f);
    m.pattern = pattern;
    m.patternScale = scale;
    return m;
}

// Layer numbers, not masks: an item carries the number itself, while a light's mask has the bit at
// that place, 1u << 0 = 1 for indoors and 1u << 1 = 2 for outdoors.
constexpr int kIndoors = 0;
constexpr int kOutdoors = 1;

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

}  // namespace

TestRoom::TestRoom(Renderer& r) : renderer_(r) {
    floor_ = r.CreateMaterial(Surface({0.36f, 0.2f, 0.1f}, SurfacePattern::WoodPlanks));
    ceiling_ = r.CreateMaterial(Surface({0.45f, 0.43f, 0.4f}, SurfacePattern::Plaster));
    wallpaper_ = r.CreateMaterial(Surface({0.22f, 0.27f, 0.22f}, SurfacePattern::Wallpaper));
    plaster_ = r.CreateMaterial(Surface({0.42f, 0.37f, 0.31f}, SurfacePattern::Plaster));
    brick_ = r.CreateMaterial(Surface({0.42f, 0.14f, 0.08f}, SurfacePattern::Brick));
    wood_ = r.CreateMaterial(Surface({0.3f, 0.17f, 0.09f}, SurfacePattern::WoodPlanks, 0.6f));
    darkWood_ = r.CreateMaterial(Surface({0.16f, 0.09f, 0.05f}, SurfacePattern::WoodPlanks));
    Material metal = Surface({0.55f, 0.5f, 0.42f}, SurfacePattern::Metal);
    metal.specular = 0.6f;
    metal.glossiness = 40.0f;
    metal_ = r.CreateMaterial(metal);
    // Used for the table lamp's shade and for the porch lamp outside, so a change here shows in
    // both.
    Material shade = Surface({0.9f, 0.75f, 0.5f}, SurfacePattern::None);
    shade.emissive = {1.0f, 0.42f, 0.12f};
    shade_ = r.CreateMaterial(shade);
    Material ember = Surface({0.05f, 0.02f, 0.01f}, SurfacePattern::Brick, 0.5f);
    ember.emissive = {0.5f, 0.12f, 0.02f};
    ember_ = r.CreateMaterial(ember);
    rug_ = r.CreateMaterial(Surface({0.36f, 0.07f, 0.05f}, SurfacePattern::Wallpaper, 0.5f));
    grass_ = r.CreateMaterial(Surface({0.1f, 0.16f, 0.07f}, SurfacePattern::WetGrass));
    mud_ = r.CreateMaterial(Surface({0.2f, 0.14f, 0.09f}, SurfacePattern::WetEarth));
    stone_ = r.CreateMaterial(Surface({0.35f, 0.34f, 0.33f}, SurfacePattern::Stone));
    shingles_ = r.CreateMaterial(Surface({0.2f, 0.16f, 0.15f}, SurfacePattern::Shingles));
    bark_ = r.CreateMaterial(Surface({0.12f, 0.08f, 0.06f}, SurfacePattern::WoodPlanks, 0.3f));
    pine_ = r.CreateMaterial(Surface({0.04f, 0.08f, 0.05f}, SurfacePattern::WetGrass, 0.5f));
    candle_ = r.CreateMaterial(Surface({0.85f, 0.8f, 0.68f}, SurfacePattern::None));
    Material flame = Surface({1.0f, 0.8f, 0.5f}, SurfacePattern::None);
    flame.emissive = {6.0f, 3.2f, 1.1f};
    flame_ = r.CreateMaterial(flame);
}

Camera TestRoom::ViewCamera() {
    Camera camera;
    camera.position = {-1.6f, 1.6f, -2.2f};
    const glm::vec3 target{0.9f, 1.1f, 3.1f};
    // The look-at needs a direction of unit length that is not parallel to the up vector. From the
    // back left of the room it points through the doorway, so room and garden are both in view.
    camera.rotation = glm::quatLookAtLH(glm::normalize(target - camera.position), {0, 1, 0});
    camera.verticalFov = 60.0f;
    camera.farClip = 80.0f;
    // The background has the default fog's colour, so distant things that fade into the fog do not
    // stand out against it. A frame with another fog colour would need this changed too.
    camera.clearColor = Environment{}.fog.color;
    return camera;
}

void TestRoom::Add(RenderFrame& frame, PrimitiveShape shape, MaterialHandle material,
                   glm::vec3 center, glm::vec3 size, glm::quat rotation) const {
    // Size first, then rotation, then position: the size runs along the shape's own axes and it
    // turns about its centre.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), center) * glm::mat4_cast(rotation) *
                            glm::scale(glm::mat4(1.0f), size);
    // The 0 is the indoor layer; Fill moves the garden's items to the outdoor one afterwards.
    frame.items.push_back({renderer_.Primitive(shape), material, world, 0});
}

void TestRoom::AddBox(RenderFrame& frame, MaterialHandle material, glm::vec3 center, glm::vec3 size,
                      glm::quat rotation) const {
    Add(frame, PrimitiveShape::Box, material, center, size, rotation);
}

void TestRoom::Fill(RenderFrame& frame) const {
    frame.Clear();
    frame.cameras.push_back(ViewCamera());

    // The shell: 6 x 6 m, 2.8 m high, a doorway 1 m wide in the front wall.
    AddBox(frame, floor_, {0, -0.05f, 0}, {6.4f, 0.1f, 6.4f});
    AddBox(frame, ceiling_, {0, 2.85f, 0}, {6.4f, 0.1f, 6.4f});
    // Walls 0.2 thick centred at 3.1 have their inner faces at 3.0, which gives the 6 m room; at
    // 6.4 long they overlap in the corners and leave no gap there.
    AddBox(frame, wallpaper_, {-3.1f, 1.4f, 0}, {0.2f, 2.8f, 6.4f});
    AddBox(frame, wallpaper_, {0, 1.4f, -3.1f}, {6.4f, 2.8f, 0.2f});
    AddBox(frame, plaster_, {3.1f, 1.4f, 0}, {0.2f, 2.8f, 6.4f});
    // The front wall is three boxes around the doorway: this one ends at x = -1.4 + 1.8 = 0.4, the
    // next begins at 2.3 - 0.9 = 1.4, and the last fills the space above from 2.1 to 2.8.
    AddBox(frame, plaster_, {-1.4f, 1.4f, 3.1f}, {3.6f, 2.8f, 0.2f});
    AddBox(frame, plaster_, {2.3f, 1.4f, 3.1f}, {1.8f, 2.8f, 0.2f});
    AddBox(frame, plaster_, {0.9f, 2.45f, 3.1f}, {1.0f, 0.7f, 0.2f});
    // The door stands open into the room on its hinge at the doorway's right side.
    AddBox(frame, darkWood_, glm::vec3{1.4f, 1.05f, 3.0f} + Yaw(-75.0f) * glm::vec3{-0.5f, 0, 0},
           {1.0f, 2.1f, 0.05f}, Yaw(-75.0f));

    // Fireplace on the right wall.
    AddBox(frame, brick_, {2.75f, 0.6f, 0.6f}, {0.5f, 1.2f, 1.6f});
    AddBox(frame, brick_, {2.85f, 2.0f, 0.6f}, {0.3f, 1.6f, 1.3f});
    // Its back touches the brick's front face at x = 2.5 and it stands out 0.02 from it, so the
    // embers are not hidden in the brick.
    AddBox(frame, ember_, {2.49f, 0.38f, 0.6f}, {0.02f, 0.55f, 0.8f});
    AddBox(frame, darkWood_, {2.62f, 1.23f, 0.6f}, {0.6f, 0.06f, 1.9f});

    // Table, rug and lamp.
    AddBox(frame, rug_, {-0.8f, 0.005f, 0.6f}, {2.4f, 0.01f, 1.6f});
    AddBox(frame, wood_, {-0.8f, 0.75f, 0.6f}, {1.4f, 0.06f, 0.8f});
    // The legs reach from the floor to 0.72, the underside of the table top at 0.75 - 0.03.
    for (float x : {-1.42f, -0.18f})
        for (float z : {0.28f, 0.92f}) AddBox(frame, wood_, {x, 0.36f, z}, {0.06f, 0.72f, 0.06f});
    Add(frame, PrimitiveShape::Cylinder, metal_, {-0.95f, 0.84f, 0.6f}, {0.18f, 0.12f, 0.18f});
    Add(frame, PrimitiveShape::Cylinder, metal_, {-0.95f, 1.08f, 0.6f}, {0.03f, 0.4f, 0.03f});
    Add(frame, PrimitiveShape::Cone, shade_, {-0.95f, 1.38f, 0.6f}, {0.46f, 0.32f, 0.46f});

    // Shelf with a candle on the left wall, a painting on the back wall, a bucket by the door.
    AddBox(frame, darkWood_, {-2.85f, 1.5f, -1.2f}, {0.3f, 0.04f, 0.9f});
    Add(frame, PrimitiveShape::Cylinder, candle_, {-2.85f, 1.61f, -1.4f}, {0.05f, 0.18f, 0.05f});
    Add(frame, PrimitiveShape::Sphere, flame_, {-2.85f, 1.73f, -1.4f}, {0.022f, 0.05f, 0.022f});
    AddBox(frame, darkWood_, {1.2f, 1.6f, -2.98f}, {1.0f, 0.7f, 0.04f});
    // Set slightly in front of the dark board, at z = -2.945 against -2.96, and smaller by 0.06 on
    // each side, so the board shows as a frame and the two faces do not flicker.
    AddBox(frame, stone_, {1.2f, 1.6f, -2.955f}, {0.88f, 0.58f, 0.02f});
    Add(frame, PrimitiveShape::Cylinder, metal_, {2.3f, 0.18f, 2.2f}, {0.32f, 0.36f, 0.32f});
    Add(frame, PrimitiveShape::Cylinder, metal_, {0.9f, 2.76f, -0.8f}, {0.14f, 0.08f, 0.14f});

    // Outside: wet grass, a stone path and step, mud, a shed with a shingle roof, pines. They
    // are on a layer of their own so the lamps in the room do not light them through the walls,
    // nor the porch lamp the room.
    const std::size_t firstOutdoor = frame.items.size();
    // The grass lies at -0.02, below the mud at 0 and the path at 0.01, so that no two of these
    // surfaces share a height. It starts at z = 3, under the front wall, and leaves no gap at the
    // house.
    AddBox(frame, grass_, {0, -0.07f, 34.0f}, {90.0f, 0.1f, 62.0f});
    AddBox(frame, stone_, {0.9f, 0.0f, 8.4f}, {1.2f, 0.02f, 10.0f});
    AddBox(frame, stone_, {0.9f, 0.07f, 3.5f}, {1.4f, 0.14f, 0.6f});
    AddBox(frame, mud_, {-2.6f, -0.01f, 6.5f}, {3.5f, 0.02f, 3.0f});
    AddBox(frame, darkWood_, {6.5f, 1.0f, 12.5f}, {2.6f, 2.0f, 2.2f});
    // The negative turn about X raises the far edge: 1.4 * sin 18° is about 0.43, so the roof
    // climbs from roughly 1.87 at the near side to 2.73 at the far one.
    const glm::quat roofTilt = glm::angleAxis(glm::radians(-18.0f), glm::vec3(1, 0, 0));
    AddBox(frame, shingles_, {6.5f, 2.3f, 12.5f}, {3.0f, 0.1f, 2.8f}, roofTilt);
    for (glm::vec3 p : {glm::vec3{7.0f, 0, 15.0f}, glm::vec3{-1.5f, 0, 17.0f},
                        glm::vec3{3.0f, 0, 23.0f}, glm::vec3{10.0f, 0, 21.0f}}) {
        // p is the tree's foot on the ground. The crown starts at 3.4 - 2.4 = 1.0, below the
        // trunk's top at 1.2, so the two overlap.
        Add(frame, PrimitiveShape::Cylinder, bark_, p + glm::vec3{0, 0.6f, 0}, {0.3f, 1.2f, 0.3f});
        Add(frame, PrimitiveShape::Cone, pine_, p + glm::vec3{0, 3.4f, 0}, {2.6f, 4.8f, 2.6f});
    }
    AddBox(frame, shade_, {1.75f, 2.3f, 3.28f}, {0.14f, 0.2f, 0.12f});
    // Everything added since firstOutdoor becomes outdoor, so new indoor items belong before that
    // mark and garden items between it and this loop.
    for (std::size_t i = firstOutdoor; i < frame.items.size(); ++i)
        frame.items[i].layer = kOutdoors;

    auto point = [&](glm::vec3 position, glm::vec3 color, float intensity, float range) {
        Light light;
        // Indoors unless the caller changes it afterwards, as the porch lamp does.
        light.cullingMask = 1u << kIndoors;
        light.position = position;
        light.color = color;
        light.intensity = intensity;
        light.range = range;
        frame.lights.push_back(light);
    };
    point({-0.95f, 1.32f, 0.6f}, {1.0f, 0.62f, 0.32f}, 1.3f, 6.5f);   // Table lamp
    point({2.25f, 0.45f, 0.6f}, {1.0f, 0.42f, 0.14f}, 1.2f, 4.5f);    // Fire
    point({-2.8f, 1.78f, -1.4f}, {1.0f, 0.58f, 0.28f}, 0.35f, 2.5f);  // Candle
    point({1.75f, 2.25f, 3.5f}, {1.0f, 0.7f, 0.42f}, 4.0f, 10.0f);    // Porch
    // Changes the light added last, so it has to follow the porch lamp directly; a light put in
    // between would become the outdoor one instead.
    frame.lights.back().cullingMask = 1u << kOutdoors;
    Light spot;
    spot.type = LightType::Spot;
    // Just below the metal fitting on the ceiling, whose underside is at 2.76 - 0.04 = 2.72.
    spot.position = {0.9f, 2.7f, -0.8f};
    spot.direction = glm::normalize(glm::vec3{0.15f, -1.0f, 0.3f});
    spot.color = {1.0f, 0.84f, 0.64f};
    spot.intensity = 3.0f;
    spot.range = 5.0f;
    spot.innerAngle = 35.0f;
    spot.outerAngle = 60.0f;
    spot.cullingMask = 1u << kIndoors;
    frame.lights.push_back(spot);

    // Rain in the garden, a low mist, and a faint glow around the lamp shade.
    Sequence random(20240611u);
    ParticleBatch rain;
    rain.shape = ParticleShape::Streak;
    rain.streakSeconds = 0.035f;
    rain.layer = kOutdoors;
    for (int i = 0; i < 2400; ++i) {
        Particle drop;
        // Braces evaluate their values from left to right, so x, y and z take their numbers in a
        // fixed order, which function arguments would not promise. From z = 3.4 on, the drops
        // start outside the front wall, whose outer face is at 3.2.
        drop.position = {random.Range(-3.0f, 7.0f), random.Range(0.0f, 6.0f),
                         random.Range(3.4f, 14.0f)};
        drop.velocity = {0.8f + random.Range(-0.2f, 0.2f), -9.5f + random.Range(-1.0f, 1.0f), 0.4f};
        drop.size = 0.008f;
        drop.color = {0.7f, 0.76f, 0.9f, 0.7f};
        rain.particles.push_back(drop);
    }
    frame.particles.push_back(std::move(rain));
    ParticleBatch mist;
    mist.shape = ParticleShape::Puff;
    mist.layer = kOutdoors;
    // The mist continues the rain's random sequence: each drop takes five numbers, so changing the
    // number of drops also moves and resizes every puff.
    for (int i = 0; i < 24; ++i) {
        Particle puff;
        puff.position = {random.Range(-4.0f, 9.0f), random.Range(0.2f, 0.9f),
                         random.Range(5.0f, 20.0f)};
        puff.size = random.Range(2.5f, 4.0f);
        puff.color = {0.4f, 0.45f, 0.55f, 0.07f};
        mist.particles.push_back(puff);
    }
    frame.particles.push_back(std::move(mist));
    ParticleBatch glow;
    glow.shape = ParticleShape::Puff;
    glow.blend = ParticleBlend::Additive;
    // Unlit and additive, the glow adds its own colour to what is behind it, whatever the lights
    // do.
    glow.lit = false;
    glow.particles.push_back({{-0.95f, 1.38f, 0.6f}, 0.9f, {0, 0, 0}, {1.0f, 0.55f, 0.25f, 0.25f}});
    glow.particles.push_back({{1.75f, 2.3f, 3.3f}, 0.7f, {0, 0, 0}, {1.0f, 0.6f, 0.3f, 0.3f}});
    frame.particles.push_back(std::move(glow));
}

}  // namespace engine::gl::testing
