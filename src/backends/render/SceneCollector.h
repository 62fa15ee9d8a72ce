#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"

namespace glacier {

class GameObject;
class Canvas;

/// One mesh to draw this frame: its shape, world matrix (bone pose and mesh offset and size
/// applied) and material.
struct DrawItem {
    MeshShape shape = MeshShape::Box;
    Mat4 world;
    const Material* material = nullptr;
    bool ownColor = false;     // a particle: its own colour and glow instead of the material's
    Color color{};
    Color emission{};
};

/// The camera as the renderer sees it.
struct ViewCamera {
    Vec3 position{};
    Vec3 forward{0, 0, 1};
    Vec3 up{0, 1, 0};
    Vec3 right{1, 0, 0};
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color background{};
    int cullingMask = ~0;
};

/// What one frame draws, gathered from the scene graph without touching it.
struct SceneSnapshot {
    bool hasCamera = false;
    ViewCamera camera;
    Vec3 lightDirection = Normalize(Vec3{-0.3f, -1.0f, 0.4f});  // the light travels this way
    Color lightColor = Color::white();
    float lightIntensity = 1.0f;
    bool hasBend = false;
    float bend[4] = {0, 0, 0, 0};  // sideways bend, vertical bend, sideways bias, vertical bias
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    std::vector<const Canvas*> canvases;  // user-interface roots, in drawing order
};

/// Walks the active scene graph: the main camera, the first enabled light, the world bend, every
/// visible mesh renderer on a layer the camera sees (figures posed from the clip that plays on
/// them), every live particle (a quad facing the camera) and the user-interface canvases. Keeps
/// its buffers between frames.
class SceneCollector {
public:
    /// Fills `out` (cleared first) from the engine's current scene, seen by the main camera.
    void Collect(SceneSnapshot& out) { Collect(out, Camera::main(), true); }
    /// The same seen by `camera` (none: nothing of the world is drawn), with or without the
    /// interface canvases.
    void Collect(SceneSnapshot& out, const Camera* camera, bool withCanvases);

private:
    void Visit(const GameObject& obj, const Mat4& parentWorld, const class Animation* figure, SceneSnapshot& out);
    static void AddParticles(const class ParticleSystem& ps, SceneSnapshot& out);
    bool inCanvas_ = false;
    bool withCanvases_ = true;
    bool haveLight_ = false;  // the sun was found in this collection
};

}  // namespace glacier
