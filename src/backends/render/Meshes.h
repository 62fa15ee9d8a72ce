#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"

namespace glacier {

/// One vertex of a procedural mesh: position and outward normal.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

/// A triangle list of unit size centred on the origin, counter-clockwise seen from outside.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

/// The mesh of a shape: Box, Cylinder and Capsule fill the unit cube (axis along y), Sphere has
/// diameter 1, Quad is a 1 x 1 square in the xy plane facing -z (towards a camera looking +z),
/// Plane a 1 x 1 square in the xz plane facing up.
MeshData BuildMesh(MeshShape shape);

}  // namespace glacier
