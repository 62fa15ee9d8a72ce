#include "backends/render/Shaders.h"

namespace glacier {
namespace {

// ---------------------------------------------------------------------------------------------
// World: instanced procedural meshes with a directional light, ambient, linear fog and the
// world bend. Each instance carries its model matrix, colour, emission and material flags.
// The sun is directional and a flat face has one normal at all its corners, so the sun's diffuse
// light and the ambient are worked out per vertex, exactly. What depends on the way to the eye
// changes along a large face seen at a slant, so it stays per fragment: the cold rim, from the
// normal's dot product with the way to the eye (linear across a flat face, so the vertices hand it
// over as one number), and the fog, from the distance. The highlight is per vertex on flat shapes,
// whose highlights are broad, and per fragment on rounded ones (PIXEL_HIGHLIGHT: a sphere's glint
// is smaller than its facets, so the normal is interpolated as well). Only rounded shapes
// normalize vectors or raise powers per fragment, which is most of what a software rasteriser
// spends on a pixel, and they cover little of the screen. The radial fade of blob
// shadows (RADIAL_FADE) is compiled only into the programs of transparent meshes.
constexpr std::string_view kWorldVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec4 i_color;
layout(location = 7) in vec4 i_emission;
layout(location = 8) in vec4 i_params;  // shininess, unlit, radial fade, unused

uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_bendForward;  // camera forward, flattened onto the ground
uniform vec3 u_bendRight;    // camera right, flattened onto the ground
uniform vec4 u_bend;         // sideways bend, vertical bend (shift 100 units past the bias), sideways bias, vertical bias
uniform vec3 u_lightDir;     // towards the light
uniform vec3 u_lightColor;   // colour times intensity
uniform vec3 u_ambient;

// The colour under the sun and the ambient (unlit: as it is); w: -1 when unlit, else the
// shininess (round shapes) or the normal (turned to the eye, so never negative) with v_toEye
// (flat shapes).
out vec4 v_light;
flat out vec4 v_glow;  // glow colour times strength, alpha: the same all over a mesh
out vec3 v_toEye;
#ifdef PIXEL_HIGHLIGHT
out vec3 v_normal;    // turned to the eye
#endif
#ifdef RADIAL_FADE
out vec3 v_fade;      // position in the mesh's unit frame for a radial fade, else zero
#endif

void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Bend by the square of the distance ahead of the camera past each bias, in hundreds of units.
    float ahead = dot(world.xyz - u_cameraPos, u_bendForward);
    float dx = max(ahead - u_bend.z, 0.0) * 0.01;
    float dy = max(ahead - u_bend.w, 0.0) * 0.01;
    world.xyz += u_bendRight * (u_bend.x * dx * dx) + vec3(0.0, u_bend.y * dy * dy, 0.0);
    vec3 toEye = u_cameraPos - world.xyz;
    // Normals of a rotated, scaled mesh: the rotation-and-scale part over the squared scale is
    // the inverse transpose without inverting a matrix per vertex.
    mat3 m3 = mat3(model);
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vec3 n = normalize(m3 * (a_normal / max(s2, vec3(1e-8))));
    if (dot(n, toEye) < 0.0) n = -n;  // thin quads lit from either side
    float shininess = clamp(i_params.x, 0.0, 1.0);
    vec3 light = i_color.rgb;
    if (i_params.y < 0.5) {
        // Snow bounces light: the ambient is a little brighter on faces turned up.
        vec3 ambient = u_ambient * (0.85 + 0.3 * (0.5 + 0.5 * n.y));
        light = i_color.rgb * (ambient + u_lightColor * max(dot(n, u_lightDir), 0.0));
#ifndef PIXEL_HIGHLIGHT
        vec3 h = normalize(u_lightDir + normalize(toEye));
        light += u_lightColor * (pow(max(dot(n, h), 0.0), mix(8.0, 96.0, shininess)) * shininess);
#endif
    }
    v_glow = vec4(i_emission.rgb * i_emission.a, i_color.a);
#ifdef PIXEL_HIGHLIGHT
    v_light = vec4(light, i_params.y > 0.5 ? -1.0 : shininess);
    v_normal = n;
#else
    v_light = vec4(light, i_params.y > 0.5 ? -1.0 : max(dot(n, toEye), 0.0));
#endif
    v_toEye = toEye;
#ifdef RADIAL_FADE
    v_fade = i_params.z > 0.5 ? a_position : vec3(0.0);
#endif
    gl_Position = u_viewProj * world;
}
)";

constexpr std::string_view kWorldFragment = R"(
in vec4 v_light;
flat in vec4 v_glow;
in vec3 v_toEye;
#ifdef PIXEL_HIGHLIGHT
in vec3 v_normal;
#endif
#ifdef RADIAL_FADE
in vec3 v_fade;
#endif

uniform vec3 u_lightDir;    // towards the light
uniform vec3 u_lightColor;  // colour times intensity
uniform vec4 u_fog;         // the fog's share left at a distance d is clamp(d * x + y, 0, 1); z: on (1) or off (0)
uniform vec3 u_fogColor;

layout(location = 0) out vec4 o_color;

void main() {
    vec3 lit = v_light.rgb;
    // One reciprocal square root gives both the distance and the way to the eye.
    float dist2 = max(dot(v_toEye, v_toEye), 1e-8);
    float invDist = inversesqrt(dist2);
    if (v_light.w > -0.5) {
        // n.v, with v the unit vector to the eye.
#ifdef PIXEL_HIGHLIGHT
        vec3 n = normalize(v_normal);
        vec3 v = v_toEye * invDist;
        float nv = dot(n, v);
        vec3 h = normalize(u_lightDir + v);
        float shininess = v_light.w;
        lit += u_lightColor * (pow(max(dot(n, h), 0.0), mix(8.0, 96.0, shininess)) * shininess);
#else
        float nv = v_light.w * invDist;
#endif
        // A cold rim on silhouettes gives ice and figures their glassy edge.
        float edge = 1.0 - clamp(nv, 0.0, 1.0);
        lit += vec3(0.75, 0.88, 1.0) * (edge * edge * edge * 0.18);
        // A soft shoulder instead of a hard clip: sunlit snow and ice keep their shading. The
        // curve is 1 - exp(-y) of y = 4 x, x how far the light is over the 0.75 mark, worked out
        // as its rational approximation (y + y^3/60) / (1 + y/2 + y^2/10 + y^3/120), held at
        // y = 4.3: one division instead of an exponential, and within 0.002 of it everywhere.
        vec3 y = min(max(lit - 0.75, 0.0) * 4.0, 4.3);
        lit = min(lit, 0.75) + 0.25 * (y * (1.0 + y * y * 0.0166667)) / (1.0 + y * (0.5 + y * (0.1 + y * 0.00833333)));
    }
    lit += v_glow.rgb;
    float alpha = v_glow.a;
#ifdef RADIAL_FADE
    alpha *= 1.0 - smoothstep(0.15, 0.5, length(v_fade));
#endif
    if (u_fog.z > 0.5) lit = mix(u_fogColor, lit, clamp(dist2 * invDist * u_fog.x + u_fog.y, 0.0, 1.0));
    o_color = vec4(lit, alpha);
}
)";

// ---------------------------------------------------------------------------------------------
// Sky: deep blue overhead fading to the fog colour at the horizon, a ring of pale ice mountains
// and thin clouds, all turned by the sky rotation. Everything in it changes smoothly across the
// screen except the mountains' outline, so it is worked out at the corners of a grid of cells over
// the screen (kSkyGridColumns x kSkyGridRows, two triangles each, made from the vertex number): the
// colour above the outline, the colour below it, and how far above the outline the corner is.
// A fragment then only picks one of the two colours, which keeps the outline as sharp as a
// per-pixel sky at a fraction of the cost. Drawn at the far plane.
constexpr std::string_view kSkyVertex = R"(
const int kColumns = SKY_COLUMNS;
const int kRows = SKY_ROWS;
uniform vec3 u_forward;  // camera forward
uniform vec3 u_right;    // camera right times the half-width of the view at distance 1
uniform vec3 u_up;       // camera up times the half-height of the view at distance 1
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform float u_rotation;  // radians

out vec3 v_above;  // the sky and its clouds
out vec2 v_ridge;  // elevation, and the mountains' outline there

void main() {
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;
    // Two triangles per cell: corners (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    int cx = corner == 1 || corner == 2 || corner == 4 ? 1 : 0;
    int cy = corner == 2 || corner == 4 || corner == 5 ? 1 : 0;
    vec2 p = vec2(float(cell % kColumns + cx) / float(kColumns), float(cell / kColumns + cy) / float(kRows)) * 2.0 - 1.0;
    vec3 dir = normalize(u_forward + p.x * u_right + p.y * u_up);
    float elev = dir.y;
    float az = atan(dir.z, dir.x) + u_rotation;
    float t = clamp(elev / 0.55, 0.0, 1.0);
    vec3 col = mix(u_horizon, u_zenith, pow(t, 0.7));
    // Thin high clouds drifting with the rotation.
    float c = sin(az * 5.0 + elev * 9.0) * sin(az * 11.0 - elev * 4.0 + 1.3) + sin(az * 3.0 + 2.0) * 0.5;
    float band = smoothstep(0.06, 0.18, elev) * (1.0 - smoothstep(0.3, 0.5, elev));
    v_above = mix(col, vec3(0.97, 0.98, 1.0), clamp(c, 0.0, 1.0) * band * 0.35);
    float ridge = 0.045 + 0.025 * sin(az * 3.0) + 0.018 * sin(az * 7.0 + 1.0) + 0.008 * sin(az * 19.0 + 2.0);
    v_ridge = vec2(elev, ridge);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr std::string_view kSkyFragment = R"(
in vec3 v_above;
in vec2 v_ridge;
uniform vec3 u_horizon;

layout(location = 0) out vec4 o_color;

void main() {
    float elev = v_ridge.x, ridge = v_ridge.y;
    vec3 col = v_above;
    // Far mountains on the horizon: snowy tops, bluish flanks fading into the haze below.
    if (elev < ridge) {
        float up = clamp(elev / max(ridge, 1e-3), 0.0, 1.0);
        vec3 rock = mix(vec3(0.62, 0.74, 0.88), vec3(0.96, 0.98, 1.0), smoothstep(0.65, 0.9, up));
        col = mix(u_horizon, rock, 0.55 * smoothstep(0.0, 0.5, up));
    }
    if (elev < 0.0) col = u_horizon;
    o_color = vec4(col, 1.0);
}
)";

// ---------------------------------------------------------------------------------------------
// User interface: instanced screen rectangles in paint order. A rectangle is a rounded panel of
// one colour, or a picture (procedural icon or text) from the atlas tinted by its colour; either
// may be filled partly, rotated about its centre and clipped to a scroll view.
constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 a_corner;  // 0..1
layout(location = 1) in vec4 i_rect;    // x, y, width, height in pixels, origin bottom left
layout(location = 2) in vec4 i_uv;      // atlas u0, v0, u1, v1
layout(location = 3) in vec4 i_color;
layout(location = 4) in vec4 i_params;  // kind (0 panel, 1 picture), corner radius, fill method (+4 from the far edge), fill amount
layout(location = 5) in vec4 i_clip;    // x0, y0, x1, y1 in pixels
layout(location = 6) in vec4 i_extra;   // rotation (radians), gradient axis (0 none, 1 vertical, 2 horizontal), gradient offset
layout(location = 7) in vec4 i_color2;  // a gradient's top or right colour

uniform vec2 u_screen;

out vec2 v_corner;
out vec2 v_uv;
out vec4 v_color;
// The same at every corner: flat, so a software rasteriser does not work them out per pixel.
flat out vec4 v_params;
flat out vec4 v_clip;
flat out vec2 v_size;
flat out vec3 v_sweep;  // a radial fill's end: its direction from the centre, past half a turn (1) or not
out vec2 v_pixel;

void main() {
    vec2 size = i_rect.zw;
    vec2 centre = i_rect.xy + 0.5 * size;
    vec2 p = (a_corner - 0.5) * size;
    float c = cos(i_extra.x), s = sin(i_extra.x);
    p = vec2(c * p.x - s * p.y, s * p.x + c * p.y) + centre;
    v_corner = a_corner;
    v_uv = mix(i_uv.xy, i_uv.zw, a_corner);
    v_color = i_color;
    if (i_extra.y > 0.5) {
        // A gradient colours each corner by its place along the axis, bottom or left first.
        float t = (i_extra.y < 1.5 ? a_corner.y : a_corner.x) - i_extra.z;
        v_color = mix(i_color, i_color2, clamp(t, 0.0, 1.0));
    }
    v_params = i_params;
    float sweep = clamp(i_params.w, 0.0, 1.0) * 6.28318530718;
    v_sweep = vec3(sin(sweep), cos(sweep), sweep > 3.14159265359 ? 1.0 : 0.0);
    v_clip = i_clip;
    v_size = size;
    v_pixel = p;
    gl_Position = vec4(p / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kUiFragment = R"(
in vec2 v_corner;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_params;
flat in vec4 v_clip;
flat in vec2 v_size;
flat in vec3 v_sweep;
in vec2 v_pixel;

uniform sampler2D u_atlas;

layout(location = 0) out vec4 o_color;

void main() {
    if (v_pixel.x < v_clip.x || v_pixel.y < v_clip.y || v_pixel.x > v_clip.z || v_pixel.y > v_clip.w) discard;
    float amount = v_params.w;
    int method = int(v_params.z + 0.5);
    if (method == 1 && v_corner.x > amount) discard;
    if (method == 2 && v_corner.y > amount) discard;
    // From the right or the top edge (a bar read right to left).
    if (method == 5 && 1.0 - v_corner.x > amount) discard;
    if (method == 6 && 1.0 - v_corner.y > amount) discard;
    if (method == 3) {
        // Radial: clockwise from the top up to the sweep's end. Without an arc tangent: a pixel
        // is in when it lies behind the end's direction (the sine of its angle past the end is
        // not positive) and in the right half, or in either of them once the sweep passes half
        // a turn.
        vec2 d = v_corner - 0.5;
        bool behindEnd = d.x * v_sweep.y - d.y * v_sweep.x <= 0.0;
        bool right = d.x >= 0.0;
        if (v_sweep.z > 0.5 ? !(right || behindEnd) : !(right && behindEnd)) discard;
    }
    // Output is premultiplied: the tint is straight, atlas pictures are premultiplied.
    vec4 col;
    if (v_params.x < 0.5) {
        vec2 half_size = 0.5 * v_size;
        float r = min(v_params.y, min(half_size.x, half_size.y));
        vec2 q = abs((v_corner - 0.5) * v_size) - (half_size - r);
        float sdf = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float a = v_color.a * clamp(0.5 - sdf, 0.0, 1.0);
        col = vec4(v_color.rgb * a, a);
    } else {
        vec4 t = texture(u_atlas, v_uv);
        col = vec4(t.rgb * v_color.rgb, t.a) * v_color.a;
    }
    if (col.a <= 0.0) discard;
    o_color = col;
}
)";

constexpr std::string_view Body(ShaderProgram program, ShaderStage stage) {
    const bool vs = stage == ShaderStage::Vertex;
    switch (program) {
        case ShaderProgram::World:
        case ShaderProgram::WorldFaded:
        case ShaderProgram::WorldRound:
        case ShaderProgram::WorldRoundFaded: return vs ? kWorldVertex : kWorldFragment;
        case ShaderProgram::Sky: return vs ? kSkyVertex : kSkyFragment;
        case ShaderProgram::Ui: return vs ? kUiVertex : kUiFragment;
    }
    return {};
}

}  // namespace

std::string ShaderSource(ShaderProgram program, ShaderStage stage, GlslDialect dialect) {
    std::string s = dialect == GlslDialect::Core330 ? "#version 330 core\n"
                                                    : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    if (dialect == GlslDialect::Es300 && stage == ShaderStage::Fragment)
        s += "precision mediump sampler2D;\n";
    if (program == ShaderProgram::WorldFaded || program == ShaderProgram::WorldRoundFaded) s += "#define RADIAL_FADE 1\n";
    if (program == ShaderProgram::WorldRound || program == ShaderProgram::WorldRoundFaded) s += "#define PIXEL_HIGHLIGHT 1\n";
    if (program == ShaderProgram::Sky)
        s += "#define SKY_COLUMNS " + std::to_string(kSkyGridColumns) + "\n#define SKY_ROWS " + std::to_string(kSkyGridRows) + "\n";
    s += Body(program, stage);
    return s;
}

std::string_view ShaderProgramName(ShaderProgram program) {
    switch (program) {
        case ShaderProgram::World: return "world";
        case ShaderProgram::WorldFaded: return "world_faded";
        case ShaderProgram::WorldRound: return "world_round";
        case ShaderProgram::WorldRoundFaded: return "world_round_faded";
        case ShaderProgram::Sky: return "sky";
        case ShaderProgram::Ui: return "ui";
    }
    return "?";
}

}  // namespace glacier
