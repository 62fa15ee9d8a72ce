#include "backends/render/Meshes.h"

#include <cmath>

namespace glacier {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Adds a quad a-b-c-d (counter-clockwise seen from the side the normal points to).
void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const auto base = static_cast<uint16_t>(m.vertices.size());
    for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<uint16_t>(base + i));
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    // +x, -x, +y, -y, +z, -z faces.
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return m;
}

// A closed surface of revolution about y from a profile of (radius, y, normal radial, normal y)
// rings; `segments` slices around. Rings with radius 0 collapse to a pole.
struct Ring {
    float radius, y, nr, ny;
};
void AddRevolution(MeshData& m, const std::vector<Ring>& rings, int segments) {
    const auto base = static_cast<uint16_t>(m.vertices.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), si = std::sin(a);
            m.vertices.push_back({{r.radius * c, r.y, r.radius * si}, Normalize({r.nr * c, r.ny, r.nr * si})});
        }
    const int row = segments + 1;
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            const int a = base + static_cast<int>(i) * row + s, b = a + 1, c = a + row, d = c + 1;
            // Ring i is below ring i + 1; wind so the outside is counter-clockwise.
            for (int k : {a, c, b, b, c, d}) m.indices.push_back(static_cast<uint16_t>(k));
        }
}

MeshData Cylinder() {
    MeshData m;
    const int seg = 16;
    AddRevolution(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, seg);
    // Caps: flat discs with their own normals.
    for (int side : {1, -1}) {
        const float y = 0.5f * static_cast<float>(side);
        AddRevolution(m, {{side > 0 ? 0.5f : 0.0f, y, 0, static_cast<float>(side)},
                          {side > 0 ? 0.0f : 0.5f, y, 0, static_cast<float>(side)}},
                      seg);
    }
    return m;
}

MeshData Sphere() {
    MeshData m;
    std::vector<Ring> rings;
    const int stacks = 10;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = -0.5f * kPi + kPi * static_cast<float>(i) / stacks;
        rings.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    AddRevolution(m, rings, 16);
    return m;
}

MeshData Capsule() {
    // Hemispheres of radius 0.5 joined by a cylinder would not fit a unit cube, so the caps are
    // squashed: radius 0.5 across, 0.25 high each, over a straight middle of height 0.5.
    MeshData m;
    std::vector<Ring> rings;
    const int capStacks = 4;
    for (int i = 0; i <= capStacks; ++i) {
        const float phi = -0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / capStacks;
        rings.push_back({0.5f * std::cos(phi), -0.25f + 0.25f * std::sin(phi), std::cos(phi), 2.0f * std::sin(phi)});
    }
    for (int i = 0; i <= capStacks; ++i) {
        const float phi = 0.5f * kPi * static_cast<float>(i) / capStacks;
        rings.push_back({0.5f * std::cos(phi), 0.25f + 0.25f * std::sin(phi), std::cos(phi), 2.0f * std::sin(phi)});
    }
    AddRevolution(m, rings, 16);
    return m;
}

}  // namespace

MeshData BuildMesh(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box: return Box();
        case MeshShape::Cylinder: return Cylinder();
        case MeshShape::Sphere: return Sphere();
        case MeshShape::Capsule: return Capsule();
        case MeshShape::Quad: {
            MeshData m;
            AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
            return m;
        }
        case MeshShape::Plane: {
            MeshData m;
            AddQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
            return m;
        }
    }
    return Box();
}

}  // namespace glacier
