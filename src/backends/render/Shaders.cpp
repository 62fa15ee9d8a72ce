#include "backends/render/Shaders.h"

namespace glacier {
namespace {

// ---------------------------------------------------------------------------------------------
// World: instanced procedural meshes with a directional light, ambient, linear fog and the
// world bend. Each instance carries its model matrix, colour, emission and material flags.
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

out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec4 v_emission;
out vec4 v_params;
out vec3 v_local;  // position in the mesh's unit frame (radial fades)

void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Bend by the square of the distance ahead of the camera past each bias, in hundreds of units.
    float ahead = dot(world.xyz - u_cameraPos, u_bendForward);
    float dx = max(ahead - u_bend.z, 0.0) * 0.01;
    float dy = max(ahead - u_bend.w, 0.0) * 0.01;
    world.xyz += u_bendRight * (u_bend.x * dx * dx) + vec3(0.0, u_bend.y * dy * dy, 0.0);
    v_worldPos = world.xyz;
    // Normals of a rotated, scaled mesh: the rotation-and-scale part over the squared scale is
    // the inverse transpose without inverting a matrix per vertex.
    mat3 m3 = mat3(model);
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    v_normal = m3 * (a_normal / max(s2, vec3(1e-8)));
    v_color = i_color;
    v_emission = i_emission;
    v_params = i_params;
    v_local = a_position;
    gl_Position = u_viewProj * world;
}
)";

constexpr std::string_view kWorldFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec4 v_emission;
in vec4 v_params;
in vec3 v_local;

uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;    // towards the light
uniform vec3 u_lightColor;  // colour times intensity
uniform vec3 u_ambient;
uniform vec4 u_fog;         // start, end, on (1) or off (0), unused
uniform vec3 u_fogColor;

layout(location = 0) out vec4 o_color;

void main() {
    vec3 base = v_color.rgb;
    vec3 lit;
    vec3 toEye = u_cameraPos - v_worldPos;
    float dist = length(toEye);
    if (v_params.y > 0.5) {
        lit = base;
    } else {
        vec3 n = normalize(v_normal);
        vec3 v = toEye / max(dist, 1e-4);
        if (dot(n, v) < 0.0) n = -n;  // thin quads lit from either side
        float diffuse = max(dot(n, u_lightDir), 0.0);
        // Snow bounces light: the ambient is a little brighter on faces turned up.
        vec3 ambient = u_ambient * (0.85 + 0.3 * (0.5 + 0.5 * n.y));
        float shininess = clamp(v_params.x, 0.0, 1.0);
        vec3 h = normalize(u_lightDir + v);
        float spec = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, shininess)) * shininess;
        // A cold rim on silhouettes gives ice and figures their glassy edge.
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
        lit = base * (ambient + u_lightColor * diffuse) + u_lightColor * spec + vec3(0.75, 0.88, 1.0) * rim;
        // A soft shoulder instead of a hard clip: sunlit snow and ice keep their shading.
        vec3 over = max(lit - 0.75, 0.0);
        lit = min(lit, 0.75) + 0.25 * (1.0 - exp(-over * 4.0));
    }
    lit += v_emission.rgb * v_emission.a;
    float alpha = v_color.a;
    if (v_params.z > 0.5) alpha *= 1.0 - smoothstep(0.15, 0.5, length(v_local));
    if (u_fog.z > 0.5) {
        float f = clamp((u_fog.y - dist) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
        lit = mix(u_fogColor, lit, f);
    }
    o_color = vec4(lit, alpha);
}
)";

// ---------------------------------------------------------------------------------------------
// Sky: one triangle over the screen at the far plane. Deep blue overhead fading to the fog colour
// at the horizon, a ring of pale ice mountains and thin clouds, all turned by the sky rotation.
constexpr std::string_view kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr std::string_view kSkyFragment = R"(
in vec2 v_ndc;
uniform vec3 u_forward;  // camera forward
uniform vec3 u_right;    // camera right times the half-width of the view at distance 1
uniform vec3 u_up;       // camera up times the half-height of the view at distance 1
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform float u_rotation;  // radians

layout(location = 0) out vec4 o_color;

void main() {
    vec3 dir = normalize(u_forward + v_ndc.x * u_right + v_ndc.y * u_up);
    float elev = dir.y;
    float az = atan(dir.z, dir.x) + u_rotation;
    float t = clamp(elev / 0.55, 0.0, 1.0);
    vec3 col = mix(u_horizon, u_zenith, pow(t, 0.7));
    // Thin high clouds drifting with the rotation.
    float c = sin(az * 5.0 + elev * 9.0) * sin(az * 11.0 - elev * 4.0 + 1.3) + sin(az * 3.0 + 2.0) * 0.5;
    float band = smoothstep(0.06, 0.18, elev) * (1.0 - smoothstep(0.3, 0.5, elev));
    col = mix(col, vec3(0.97, 0.98, 1.0), clamp(c, 0.0, 1.0) * band * 0.35);
    // Far mountains on the horizon: snowy tops, bluish flanks fading into the haze below.
    float ridge = 0.045 + 0.025 * sin(az * 3.0) + 0.018 * sin(az * 7.0 + 1.0) + 0.008 * sin(az * 19.0 + 2.0);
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
out vec4 v_params;
out vec4 v_clip;
out vec2 v_size;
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
in vec4 v_params;
in vec4 v_clip;
in vec2 v_size;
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
        // Radial: clockwise from the top.
        vec2 d = v_corner - 0.5;
        float a = atan(d.x, d.y) / 6.28318530718;
        if (a < 0.0) a += 1.0;
        if (a > amount) discard;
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
        case ShaderProgram::World: return vs ? kWorldVertex : kWorldFragment;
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
    s += Body(program, stage);
    return s;
}

std::string_view ShaderProgramName(ShaderProgram program) {
    switch (program) {
        case ShaderProgram::World: return "world";
        case ShaderProgram::Sky: return "sky";
        case ShaderProgram::Ui: return "ui";
    }
    return "?";
}

}  // namespace glacier
