#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace glacier {

/// Procedural mesh shapes, each of unit size centred on its object (the object's scale sizes it).
enum class MeshShape { Box, Cylinder, Sphere, Capsule, Quad, Plane };

struct Material {
    std::string name;
    Color color = Color::white();
    Color emission = Color::clear();  // added light (lamps, glowing letters)
    float shininess = 0.2f;
    bool unlit = false;
    bool transparent = false;
};

/// Draws one procedural mesh with a material. `enabled` is the renderer's visibility.
class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    MeshShape shape = MeshShape::Box;
    Material material;
    Vec3 offset{};           // mesh centre in the object's local frame
    Vec3 size{1, 1, 1};      // mesh size in the object's local frame
    bool castShadow = true;
};

class Camera : public Behaviour<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color background{0.55f, 0.75f, 0.95f, 1};
    int depth = 0;
    int cullingMask = ~0;
    static Camera* main();  // the active camera with the object tag "MainCamera"
};

class Light : public Behaviour<Light> {
public:
    Vec3 direction = Normalize(Vec3{-0.3f, -1.0f, 0.4f});
    Color color = Color::white();
    float intensity = 1.0f;
};

/// Global look of the world: ambient light and linear fog.
struct RenderSettings {
    static inline Color ambient{0.45f, 0.5f, 0.6f, 1};
    static inline bool fog = true;
    static inline Color fogColor{0.85f, 0.92f, 1.0f, 1};
    static inline float fogStartDistance = 60.0f;
    static inline float fogEndDistance = 220.0f;
    static void Reset();
};

}  // namespace glacier
