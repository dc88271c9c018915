// Sections: common (hashes, noise, tone curve, fog, lamps), lit surfaces (vertex, patterns,
// fragment), particles, overlay, full-screen passes (blur, composite, film).

#include "engine/render/gl/ShaderSources.h"

namespace engine::gl::shaders {

// --- Common --------------------------------------------------------------------------------------
// Lamps are packed three vec4 to a light by the renderer, spot lights first:
//   [0] position, 1 / range^2
//   [1] colour * intensity * fade weight, spot offset
//   [2] spot axis, spot scale (the spot factor is axis . dir * scale + offset)

const std::string_view kCommon = R"(
layout(std140) uniform Scene {
    mat4 u_viewProjection;
    vec4 u_camera;       // Position; w: exposure
    vec4 u_cameraRight;  // w: metres per pixel at one metre
    vec4 u_cameraUp;
    vec4 u_ambient;
    vec4 u_fogColor;
    vec4 u_fog;  // density^2, linear end, linear 1 / (end - start), linear weight
};
uniform int u_spotCount;
uniform int u_lightCount;
uniform vec4 u_lights[48];

uint HashU(uvec2 q) {
    q *= uvec2(1597334673u, 3812015801u);
    uint n = (q.x ^ q.y) * 1597334673u;
    n ^= n >> 16;
    n *= 2246822519u;
    n ^= n >> 13;
    return n;
}

// A value in [0, 1) for an integer cell (passed as a float holding a whole number).
float Hash(vec2 cell) {
    return float(HashU(uvec2(ivec2(cell)))) * (1.0 / 4294967296.0);
}

float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = p - i;
    f = f * f * (3.0 - 2.0 * f);
    float a = Hash(i);
    float b = Hash(i + vec2(1.0, 0.0));
    float c = Hash(i + vec2(0.0, 1.0));
    float d = Hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

// Keep in step with ToneMap.h.
vec3 ToneMap(vec3 linear) {
    vec3 x = linear * u_camera.w;
    vec3 mapped = (x * (2.51 * x + 0.06)) / (x * (2.43 * x + 0.59) + 0.14);
    return sqrt(clamp(mapped, 0.0, 1.0));
}

// 1 where the air is clear, 0 where the fog has taken everything. The exponential-squared fog
// uses 1 / (1 + x + x^2 / 2 + x^3 / 6) for exp(-x), the start of its series: the same curve
// near the camera, a little more lingering in the far distance, and far cheaper than exp2 on a
// software renderer.
float FogFactor(float dist) {
    float x = u_fog.x * dist * dist;
    float expSquared = 1.0 / (1.0 + x * (1.0 + x * (0.5 + x * 0.16666667)));
    float linear = clamp((u_fog.y - dist) * u_fog.z, 0.0, 1.0);
    return mix(expSquared, linear, u_fog.w);
}

// A lamp's falloff: inverse-square, softened within half a metre so it stays finite at the
// lamp, and windowed to reach exactly zero at its range. LightFalloff in LightSelection.cpp is
// the same curve.
float Falloff(float d2, float invRange2) {
    float window = clamp(1.0 - d2 * invRange2, 0.0, 1.0);
    return window * window / (d2 + 0.25);
}

float SpotFactor(int i, vec3 l) {
    vec4 spot = u_lights[3 * i + 2];
    float f = clamp(dot(-l, spot.xyz) * spot.w + u_lights[3 * i + 1].w, 0.0, 1.0);
    return f * f;
}

)";

// --- Lit surfaces --------------------------------------------------------------------------------

const std::string_view kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
// The material's values: constant for a draw of one material, per vertex in a batch.
layout(location = 3) in vec4 a_baseColor;
layout(location = 4) in vec3 a_emissive;
layout(location = 5) in vec3 a_shine;  // strength, glossiness, pattern scale

uniform mat4 u_world;
uniform mat3 u_normalMatrix;
uniform vec3 u_objectScale;
uniform float u_meshUv;

out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_pattern;
flat out vec4 v_baseColor;
flat out vec3 v_emissive;
flat out vec3 v_shine;

// The depth pass must put every pixel at the depth this pass finds again.
invariant gl_Position;

void main() {
    vec4 world = u_world * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    // Box mapping: the scaled object position seen along the normal's main axis. It is chosen per
    // vertex, which is exact on flat faces (all a box has) and saves the fragment shader work.
    vec3 p = a_position * u_objectScale;
    vec3 axis = abs(a_normal);
    vec2 coord = axis.x > axis.z ? p.zy : p.xy;
    coord = axis.y > max(axis.x, axis.z) ? p.xz : coord;
    v_pattern = mix(coord, a_uv, u_meshUv);
    v_baseColor = a_baseColor;
    v_emissive = a_emissive;
    v_shine = a_shine;
    gl_Position = u_viewProjection * world;
}
)";

// The depth of the opaque surfaces, laid down before they are lit (kLitVertex's position).
const std::string_view kDepthVertex = R"(
layout(location = 0) in vec3 a_position;

uniform mat4 u_world;

invariant gl_Position;

void main() {
    vec4 world = u_world * vec4(a_position, 1.0);
    gl_Position = u_viewProjection * world;
}
)";

// Depth here is purely what the rasteriser interpolates from kDepthVertex's invariant gl_Position.
// Adding a discard or a write to gl_FragDepth would break the match with the lit pass, which
// computes the same position from the same matrices and expects to land on the same depth: a
// surface could then fail against its own stored depth and show holes. The colour carries no
// information; with colour writes enabled, it would put transparent black wherever a surface
// lands.
const std::string_view kDepthFragment = R"(
out vec4 o_color;

void main() {
    o_color = vec4(0.0);
}
)";

// Needs kCommon in front and PATTERN defined; 0 keeps the plain base colour and the vertex normal.
// u_lights has 48 entries at three to a lamp, so u_lightCount may reach 16, and u_spotCount must
// not exceed it. v_shine.z divides the pattern coordinate and must not be zero. Detail is full up
// to a sixth of the period and gone at half: for 0.14, a footprint of 0.07 gives 1.5 - 3 * 0.5 =
// 0. A gloss of 8 makes lobe 2, so a cosine of 0.75 gives 0.5 and a highlight of 0.5^4 = 0.0625.
// Emissive light is added before the fog, so fog hides it too.
const std::string_view kLitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_pattern;
flat in vec4 v_baseColor;
flat in vec3 v_emissive;
flat in vec3 v_shine;  // strength, glossiness, pattern scale

out vec4 o_color;

struct Surface {
    vec3 albedo;
    float height;    // Relief, roughly 0 (grooves) to 1 (faces)
    float specular;  // Multiplies the material's strength
    float gloss;     // Multiplies the material's glossiness
    float metal;     // Highlights take the surface colour
};

// How much of a detail with this period (in pattern units) survives at this pixel's footprint:
// fine grain fades to its average in the distance instead of shimmering.
float Detail(float footprint, float period) {
    return clamp(1.5 - 3.0 * footprint / period, 0.0, 1.0);
}

// 1 on the face of a tile, 0 in a joint of half-width `joint`, edges smoothed over a pixel.
float Joint(float distToEdge, float joint, float footprint) {
    return smoothstep(joint - footprint, joint + footprint, distToEdge);
}

Surface SurfaceAt(vec2 p, vec3 base, float fw) {
    Surface s = Surface(base, 1.0, 1.0, 1.0, 0.0);
#if PATTERN == 1
    // Wood planks: boards 14 cm wide and 1.6 m long, ends staggered row by row. Where a pixel
    // spans several rows, the rows' tints and seams fade to their average, or the boards would
    // shimmer as the view moves.
    float rows = Detail(fw, 0.14);
    float row = floor(p.y / 0.14);
    float along = p.x + Hash(vec2(row, 7.0)) * 1.6;
    float id = mix(0.5, Hash(vec2(row, floor(along / 1.6))), rows);
    float across = fract(p.y / 0.14) * 0.14;
    float lengthwise = fract(along / 1.6) * 1.6;
    float seam = Joint(min(across, 0.14 - across), 0.0025, fw) *
                 Joint(min(lengthwise, 1.6 - lengthwise), 0.002, fw);
    seam = mix(0.965, seam, rows);
    float figure = mix(0.5, Noise(vec2(along * 0.7, p.y * 20.0 + id * 17.0)), Detail(fw, 0.05));
    float grain = sin(p.y * 140.0 + figure * 9.0 + id * 40.0) * Detail(fw, 0.045);
    vec3 tint = mix(vec3(1.08, 0.96, 0.86), vec3(0.86, 0.92, 1.05), id);
    s.albedo = base * tint * (0.62 + 0.5 * id) * (0.9 + 0.07 * grain + 0.16 * figure);
    s.albedo *= mix(0.3, 1.0, seam);
    s.height = seam * 0.85 + grain * 0.05;
    s.specular = mix(0.2, 1.0, seam) * (0.85 + 0.3 * figure);
#elif PATTERN == 2
    // Brick: 24 x 8 cm with 1 cm joints, half-bond courses, fading to their average where a
    // pixel spans several courses.
    float courses = Detail(fw, 0.08);
    vec2 b = p / vec2(0.24, 0.08);
    b.x += 0.5 * mod(floor(b.y), 2.0);
    vec2 cell = floor(b);
    vec2 f = (b - cell) * vec2(0.24, 0.08);
    vec2 toEdge = min(f, vec2(0.24, 0.08) - f);
    float face = mix(0.84, Joint(min(toEdge.x, toEdge.y), 0.005, fw), courses);
    float id = mix(0.5, Hash(cell), courses);
    float n = Noise(p * 25.0) * Detail(fw, 0.04) + Noise(p * 4.0) * 0.5;
    vec3 brick = base * (0.68 + 0.5 * id) * (0.8 + 0.3 * n);
    vec3 mortar = vec3(0.3, 0.28, 0.25) * (0.85 + 0.3 * n);
    s.albedo = mix(mortar, brick, face);
    s.height = face * (0.85 + 0.15 * n);
    s.specular = mix(0.3, 1.0, face);
#elif PATTERN == 3
    // Plaster: soft mottling and a fine trowelled stipple.
    float n = Noise(p * 2.5) * 0.55 + Noise(p * 9.0) * 0.3 + Noise(p * 40.0) * 0.15 * Detail(fw, 0.025);
    s.albedo = base * (0.86 + 0.26 * n);
    s.height = n * 0.5;
#elif PATTERN == 4
    // Wallpaper: 16 cm stripes in two tones with a diamond print, faded unevenly with age; the
    // stripes and the print fade to their average where a pixel spans several of them.
    float stripe = fract(p.x / 0.16);
    float edge = fw / 0.16;
    float band = smoothstep(0.25 - edge, 0.25 + edge, abs(stripe - 0.5));
    band = mix(0.5, band, Detail(fw, 0.16));
    vec2 q = p / vec2(0.16, 0.12);
    q.x += 0.5 * mod(floor(q.y), 2.0);
    q = fract(q) - 0.5;
    float diamond = 1.0 - smoothstep(0.12, 0.14 + fw * 6.0, abs(q.x) + abs(q.y));
    diamond = mix(0.035, diamond, Detail(fw, 0.12));
    float stain = Noise(p * 1.4) * 0.6 + Noise(p * 5.0) * 0.4;
    s.albedo = base * mix(1.0, 0.78, band) * mix(1.0, 1.25, diamond * (1.0 - band));
    s.albedo *= 0.82 + 0.3 * stain;
    s.height = 0.5 + diamond * 0.15;
    s.specular = 0.4 + diamond * 0.8;
#elif PATTERN == 5
    // Roof shingles: 22 x 16 cm, staggered, each lower edge rounded and shadowing the row
    // below, wet with rain. Rows a pixel cannot hold apart fade to their average, as do their
    // relief and its glints, which would otherwise ripple into rings across a ceiling.
    // Each row holds a sharp shadow a fraction of its height, so rows fade nearer than their
    // own height alone would ask.
    float rows = Detail(fw, 0.12);
    vec2 t = p / vec2(0.22, 0.16);
    t.x += 0.5 * mod(floor(t.y), 2.0);
    vec2 cell = floor(t);
    vec2 f = t - cell;
    float id = Hash(cell);
    float side = min(f.x, 1.0 - f.x) * 0.22;
    float bow = 2.0 * f.x - 1.0;
    float bottom = f.y + 0.12 * (1.0 - bow * bow);
    float soft = fw / 0.16;
    float face = Joint(side, 0.004, fw) * smoothstep(0.0, 0.08 + soft, bottom);
    float shade = mix(0.35, 1.0, smoothstep(0.0, 0.3 + soft, f.y));
    float exact = (0.65 + 0.5 * id) * shade * mix(0.4, 1.0, face);
    s.albedo = base * mix(0.75, exact, rows);
    s.height = mix(0.45, face * (0.4 + 0.6 * f.y), rows);
    s.specular = 1.2;
    s.gloss = 1.6;
#elif PATTERN == 6
    // Wet grass: patches of lighter and darker blades with muddy bare spots that shine.
    float patches = Noise(p * 0.8) * 0.7 + Noise(p * 3.0) * 0.3;
    float blades = Noise(vec2(p.x * 60.0, p.y * 25.0)) * Detail(fw, 0.03);
    float mud = smoothstep(0.62, 0.8, Noise(p * 0.35 + vec2(3.1, 7.7)));
    vec3 grass = base * (0.5 + 0.75 * patches) * (0.75 + 0.5 * blades);
    s.albedo = mix(grass, vec3(0.07, 0.055, 0.04), mud);
    s.height = blades * (1.0 - mud);
    s.specular = 0.6 + mud * 1.4;
    s.gloss = mix(0.8, 2.5, mud);
#elif PATTERN == 7
    // Wet earth: lumpy mud, with the low places filled by flat, glossy puddles.
    // Puddles a pixel cannot hold apart fade to the wet sheen of their average.
    float lumps = Detail(fw, 0.22);
    float n = Noise(p * 1.2) * 0.55 + mix(0.15, Noise(p * 4.5) * 0.3, lumps) +
              Noise(p * 16.0) * 0.15 * Detail(fw, 0.06);
    float puddle = mix(0.3, smoothstep(0.4, 0.33, n), Detail(fw, 0.8));
    s.albedo = base * (0.55 + 0.8 * n) * mix(1.0, 0.5, puddle);
    s.height = n * (1.0 - puddle);
    s.specular = mix(0.5, 2.5, puddle);
    s.gloss = mix(0.8, 5.0, puddle);
#elif PATTERN == 8
    // Stone flagstones: irregular cells around jittered points, dark joints between them.
    vec2 g = p / 0.45;
    vec2 cell = floor(g);
    vec2 f = g - cell;
    float nearest = 8.0;
    float second = 8.0;
    float id = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            vec2 o = vec2(float(x), float(y));
            vec2 r = o + 0.15 + 0.7 * vec2(Hash(cell + o), Hash(cell + o + 37.0)) - f;
            float d = dot(r, r);
            if (d < nearest) {
                second = nearest;
                nearest = d;
                id = Hash(cell + o + 91.0);
            } else if (d < second) {
                second = d;
            }
        }
    }
    float edge = (sqrt(second) - sqrt(nearest)) * 0.45;
    // Stones a pixel cannot hold apart fade to their average.
    float stones = Detail(fw, 0.3);
    id = mix(0.5, id, stones);
    float face = mix(0.9, Joint(edge, 0.012, fw), stones);
    float n = mix(0.35, Noise(p * 7.0) * 0.7, Detail(fw, 0.14)) +
              Noise(p * 30.0) * 0.3 * Detail(fw, 0.03);
    s.albedo = mix(base * 0.25, base * (0.65 + 0.55 * id) * (0.8 + 0.35 * n), face);
    s.height = face * (0.8 + 0.2 * n);
    s.specular = mix(1.5, 0.8, face);
#elif PATTERN == 9
    // Brushed metal: fine streaks along the first axis and tinted, strong highlights.
    float streak = Noise(vec2(p.x * 3.0, p.y * 220.0)) * Detail(fw, 0.01);
    s.albedo = base * (0.8 + 0.25 * streak);
    s.height = streak * 0.1;
    s.specular = 2.5;
    s.gloss = 2.0;
    s.metal = 1.0;
#endif
    return s;
}

// A height map's slope bent into the normal from screen-space derivatives, so patterns get
// relief without tangents.
vec3 Bump(vec3 n, vec3 pos, float h) {
    vec3 dpdx = dFdx(pos);
    vec3 dpdy = dFdy(pos);
    vec3 r1 = cross(dpdy, n);
    vec3 r2 = cross(n, dpdx);
    float det = dot(dpdx, r1);
    vec3 grad = sign(det) * (dFdx(h) * r1 + dFdy(h) * r2);
    return normalize(abs(det) * n - grad);
}

// The lamps on a surface: Lambert light and a Phong highlight. The highlight's power is taken by
// squaring, (1 - (1 - cos) g / 4)^4, which is close to exp(-g (1 - cos)) at a fraction of the
// cost; on a software renderer this loop is most of the frame, and spot lights (packed first)
// have a loop of their own so point lights skip the cone.
void Lamp(int i, bool spot, vec3 p, vec3 n, vec3 r, float lobe, inout vec3 diffuse,
          inout vec3 shine) {
    vec3 l = u_lights[3 * i].xyz - p;
    float d2 = dot(l, l);
    l *= inversesqrt(max(d2, 1e-6));
    float a = Falloff(d2, u_lights[3 * i].w) * max(dot(n, l), 0.0);
    if (spot) a *= SpotFactor(i, l);
    float h = clamp(dot(r, l) * lobe + (1.0 - lobe), 0.0, 1.0);
    h *= h;
    vec3 color = u_lights[3 * i + 1].rgb;
    diffuse += color * a;
    shine += color * (a * h * h);
}

void main() {
    vec3 n = normalize(v_normal);
    vec2 p = v_pattern / v_shine.z;
    vec2 footprintXY = fwidth(p);
    float footprint = max(footprintXY.x, footprintXY.y);

    Surface s = SurfaceAt(p, v_baseColor.rgb, footprint);
#if PATTERN != 0
    n = Bump(n, v_worldPos, s.height * 0.004 * v_shine.z);
#endif

    vec3 toCamera = u_camera.xyz - v_worldPos;
    float dist = length(toCamera);
    vec3 v = toCamera / max(dist, 1e-4);
    vec3 r = reflect(-v, n);
    float gloss = v_shine.y * s.gloss;
    float lobe = gloss * 0.25;
    vec3 diffuse = u_ambient.rgb * (0.75 + 0.25 * n.y);
    vec3 shine = vec3(0.0);
    for (int i = 0; i < u_spotCount; ++i) Lamp(i, true, v_worldPos, n, r, lobe, diffuse, shine);
    for (int i = u_spotCount; i < u_lightCount; ++i)
        Lamp(i, false, v_worldPos, n, r, lobe, diffuse, shine);

    float strength = v_shine.x * s.specular;
    vec3 specColor = mix(vec3(1.0), s.albedo * 2.0, s.metal) * (strength * (gloss + 2.0) * 0.125);
    vec3 albedo = s.albedo * (1.0 - 0.7 * s.metal);
    // Wet and shiny things mirror a little of the night sky at grazing angles.
    float grazing = 1.0 - max(dot(n, v), 0.0);
    float grazing2 = grazing * grazing;
    vec3 color = albedo * diffuse + shine * specColor + v_emissive;
    color += u_ambient.rgb * (grazing2 * grazing2 * grazing * 4.0 * strength);
    color = mix(u_fogColor.rgb, color, FogFactor(dist));

    // Half a step of dither keeps the long dark gradients of fog from banding.
    float dither = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    o_color = vec4(ToneMap(color) + (dither - 0.5) / 255.0, v_baseColor.a);
}
)";

// --- Particles -----------------------------------------------------------------------------------

// Particles are drawn instanced, a chunk of them to an instance, each particle's corners
// numbered within the chunk by gl_VertexID; the particles themselves are read from a float
// texture, three texels each (position and size, velocity, colour), 256 to a row. One
// instance per particle would be the same to a GPU, but a software renderer pays for every
// instance as for a draw of its own.
const std::string_view kParticleVertex = R"(
uniform highp sampler2D u_particles;
uniform int u_count;
uniform int u_chunk;
uniform float u_streakSeconds;
uniform float u_additive;

out vec2 v_corner;
out vec4 v_color;

#if STREAK
const int kCorners = 3;  // A triangle tapering back along the path
#else
const int kCorners = 6;  // Two triangles
#endif

vec2 Corner(int i) {
#if STREAK
    return i == 0 ? vec2(-0.5, 0.0) : (i == 1 ? vec2(0.5, 0.0) : vec2(0.0, 1.0));
#else
    int q = i < 3 ? i : (i == 3 ? 0 : i - 2);  // Corners 0 1 2, 0 2 3 of the quad
    return vec2(q == 0 || q == 3 ? -0.5 : 0.5, q < 2 ? 0.0 : 1.0);
#endif
}

void main() {
    int index = gl_InstanceID * u_chunk + gl_VertexID / kCorners;
    if (index >= u_count) {
        // The last chunk's spare corners fall outside the view.
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        v_corner = vec2(0.0);
        v_color = vec4(0.0);
        return;
    }
    ivec2 texel = ivec2((index % 256) * 3, index / 256);
    vec4 a_positionSize = texelFetch(u_particles, texel, 0);
    vec3 a_velocity = texelFetch(u_particles, texel + ivec2(1, 0), 0).xyz;
    vec4 a_color = texelFetch(u_particles, texel + ivec2(2, 0), 0);
    vec2 a_corner = Corner(gl_VertexID % kCorners);

    vec3 center = a_positionSize.xyz;
    vec3 toCamera = u_camera.xyz - center;
    float dist = length(toCamera);
    // Drops thinner than a pixel are drawn a pixel wide and fainter, so rain neither vanishes
    // nor flickers in the distance.
    float pixel = dist * u_cameraRight.w;
    float size = max(a_positionSize.w, pixel);
    float coverage = a_positionSize.w / size;
#if STREAK
    vec3 tail = a_velocity * u_streakSeconds;
    vec3 side = cross(tail, toCamera);
    float sideLength = length(side);
    side = sideLength > 1e-6 ? side / sideLength : u_cameraRight.xyz;
    vec3 position = center - tail * a_corner.y + side * (a_corner.x * size);
#else
    vec3 position = center + (u_cameraRight.xyz * a_corner.x + u_cameraUp.xyz * (a_corner.y - 0.5)) * size;
#endif
    // The colour arrives lit: the renderer lights each particle once, on the CPU.
    float fog = FogFactor(dist);
    vec3 radiance = a_color.rgb;
    // Fog hides additive light; it paints over blended particles as it does over walls.
    radiance = mix(mix(u_fogColor.rgb, radiance, fog), radiance * fog, u_additive);
    v_color = vec4(ToneMap(radiance), a_color.a * coverage);
    v_corner = a_corner;
    gl_Position = u_viewProjection * vec4(position, 1.0);
}
)";

// STREAK must have the value kParticleVertex was built with, since it decides what v_corner means.
// A streak's triangle narrows to a point at y = 1, so x is divided by the width left there: at y =
// 0.5 the edge lies at x = 0.25, and 1 - 0.25 * 2 / 0.5 = 0. The 1e-3 floor prevents a division by
// zero at that point. A round particle fades as (1 - r^2)^2, 0.5625 at half its radius, and the
// clamp empties the quad's corners, where r^2 is 2. The colour is not multiplied by alpha, unlike
// the overlay's, so blending has to apply source alpha to it.
const std::string_view kParticleFragment = R"(
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;

void main() {
#if STREAK
    float width = max(1.0 - v_corner.y, 1e-3);
    float across = clamp(1.0 - abs(v_corner.x) * 2.0 / width, 0.0, 1.0);
    float shape = across * smoothstep(0.0, 0.2, v_corner.y) * width;
#else
    vec2 r = vec2(v_corner.x, v_corner.y - 0.5) * 2.0;
    float fade = clamp(1.0 - dot(r, r), 0.0, 1.0);
    float shape = fade * fade;
#endif
    o_color = vec4(v_color.rgb, v_color.a * shape);
}
)";

// --- Overlay -------------------------------------------------------------------------------------

const std::string_view kOverlayVertex = R"(
layout(location = 0) in vec2 a_position;  // Pixels, y down
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;

uniform vec2 u_targetSize;

out vec2 v_uv;
out vec4 v_color;

void main() {
    v_uv = a_uv;
    v_color = a_color;
    vec2 ndc = a_position / u_targetSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// FILL is the kind of every quad of a draw: 0 a plain colour, 1 an image, 2 a glyph's coverage.
const std::string_view kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;

#if FILL == 1
uniform sampler2D u_image;
#elif FILL == 2
uniform sampler2D u_atlas;
#endif

out vec4 o_color;

void main() {
#if FILL == 1
    vec4 color = v_color * texture(u_image, v_uv);
#elif FILL == 2
    vec4 color = vec4(v_color.rgb, v_color.a * texture(u_atlas, v_uv).r);
#else
    vec4 color = v_color;
#endif
    o_color = vec4(color.rgb * color.a, color.a);
}
)";

// --- Full-screen passes --------------------------------------------------------------------------

const std::string_view kFullScreenVertex = R"(
out vec2 v_uv;

void main() {
    // One triangle covering the screen, from the vertex number alone.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Draw it as a triangle strip of four vertices: numbers 0 to 3 give (0,0), (1,0), (0,1) and (1,1),
// so the strip's triangles share the diagonal from (1,0) to (0,1). A fan over the same numbers
// would overlap itself and leave part of the rectangle empty. v_uv runs from 0 to 1 across the
// viewport, not the whole target, with (0,0) at the lower left. No attributes are read, but a core
// profile still needs a vertex array bound for the draw. Depth is a constant 0 in clip space, so a
// depth test left on could reject the quad.
const std::string_view kQuadVertex = R"(
out vec2 v_uv;

void main() {
    // Two triangles making exactly the viewport's rectangle, from the vertex number alone.
    vec2 p = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Source and target sizes need not match, because v_uv is normalised. At equal sizes each pixel
// centre falls on a texel centre: in a width of 4, pixel 1 has u = 0.375, which is texel position
// 1.5, the centre of texel 1. From a source 2 wide the same pixel reads position 0.75, which
// linear filtering makes three quarters of texel 0 and one quarter of texel 1. Values pass through
// as they are, since the lit and particle shaders have already applied ToneMap; a second curve
// here would change the picture. Alpha is copied as well, so blending must be off for a plain
// overwrite.
const std::string_view kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
out vec4 o_color;

void main() {
    o_color = texture(u_source, v_uv);
}
)";

const std::string_view kBlurFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_step;  // One tap apart, in uv
out vec4 o_color;

void main() {
    // Nine Gaussian taps read as five, using the filtering between texel pairs.
    vec4 sum = texture(u_source, v_uv) * 0.2270270;
    vec2 near = u_step * 1.3846154;
    vec2 far = u_step * 3.2307692;
    sum += (texture(u_source, v_uv + near) + texture(u_source, v_uv - near)) * 0.3162162;
    sum += (texture(u_source, v_uv + far) + texture(u_source, v_uv - far)) * 0.0702703;
    o_color = sum;
}
)";

// Both images are read at the same normalised v_uv, so the blurred one may be smaller than the
// sharp one and either may differ from the output in size. A u_mix of 0 gives the sharp image and
// 1 the blurred; at 0.25, a sharp 0.8 over a blurred 0.4 gives 0.7. mix does not clamp, so a value
// outside 0 to 1 would overshoot both images. The samplers must be set to different texture units:
// they start at unit 0 together, and then the mix would have no effect. Alpha is written as 1,
// whatever the images hold, which leaves the output opaque.
const std::string_view kCompositeFragment = R"(
in vec2 v_uv;
uniform sampler2D u_sharp;
uniform sampler2D u_blurred;
uniform float u_mix;
out vec4 o_color;

void main() {
    o_color = vec4(mix(texture(u_sharp, v_uv).rgb, texture(u_blurred, v_uv).rgb, u_mix), 1.0);
}
)";

// Blended over the image with (ONE, SRC_ALPHA): alpha darkens what is there, colour adds light.
// Everything that is the same for the whole screen (where this frame's scratches are, the
// flicker) comes in as uniforms, so each pixel does only its own grain and vignette.
const std::string_view kFilmFragment = R"(
in vec2 v_uv;
uniform float u_intensity;
uniform float u_frame;       // The film frame, 24 a second
uniform vec3 u_scratchX;     // Where this frame's three scratches run, off screen when absent
uniform vec3 u_scratchPhase;
uniform float u_flicker;
out vec4 o_color;

void main() {
    vec2 cell = gl_FragCoord.xy + vec2(u_frame * 113.0, u_frame * 71.0);
    float grain = fract(52.9829189 * fract(dot(cell, vec2(0.06711056, 0.00583715))));
    vec2 c = v_uv - 0.5;
    float vignette = dot(c, c) * 1.4;
    vec3 across = abs(vec3(v_uv.x) - u_scratchX);
    vec3 lines = 1.0 - smoothstep(vec3(0.0008), vec3(0.0022), across);
    vec3 broken = 0.7 + 0.3 * sin(v_uv.y * vec3(37.0, 53.0, 71.0) + u_scratchPhase);
    float scratches = dot(lines, broken);
    float darken = clamp(u_intensity * (vignette + grain * 0.3 + u_flicker + 0.05), 0.0, 1.0);
    o_color = vec4(vec3(u_intensity * (scratches * 0.3 + grain * 0.05)), 1.0 - darken);
}
)";

}  // namespace engine::gl::shaders
