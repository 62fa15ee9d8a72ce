#include "backends/render/SceneCollector.h"

#include <algorithm>

#include "backends/render/FigurePose.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/UI.h"

namespace glacier {

void SceneCollector::Collect(SceneSnapshot& out, const Camera* cam, bool withCanvases) {
    out.opaque.clear();
    out.transparent.clear();
    out.canvases.clear();
    // Room for a busy scene at once: a frame with more in view than any before it grows nothing.
    if (out.opaque.capacity() < 4096) out.opaque.reserve(4096);
    if (out.transparent.capacity() < 1024) out.transparent.reserve(1024);
    if (out.canvases.capacity() < 64) out.canvases.reserve(64);
    out.hasCamera = false;
    out.hasBend = false;
    inCanvas_ = false;
    withCanvases_ = withCanvases;

    if (cam) {
        const Transform& t = cam->transform();
        const Mat4 m = t.localToWorld();
        out.hasCamera = true;
        out.camera.position = t.position();
        out.camera.forward = Normalize(m.MultiplyVector({0, 0, 1}));
        out.camera.up = Normalize(m.MultiplyVector({0, 1, 0}));
        out.camera.right = Normalize(m.MultiplyVector({1, 0, 0}));
        out.camera.fieldOfView = cam->fieldOfView;
        out.camera.nearClip = cam->nearClip;
        out.camera.farClip = cam->farClip;
        out.camera.background = cam->background;
        out.camera.cullingMask = cam->cullingMask;
    }
    out.lightDirection = Normalize(Vec3{-0.3f, -1.0f, 0.4f});
    out.lightColor = Color::white();
    out.lightIntensity = 1.0f;
    if (const WorldBend* b = WorldBend::active()) {
        out.hasBend = true;
        out.bend[0] = b->xBend;
        out.bend[1] = b->yBend;
        out.bend[2] = b->xBias;
        out.bend[3] = b->yBias;
    }

    // The walk below meets the objects in the order a search of the tree would, so it also finds
    // the sun on its way instead of a search of its own each frame.
    haveLight_ = false;
    for (const auto& root : Engine::Get().roots()) {
        if (root->IsDestroyed() || !root->activeInHierarchy()) continue;
        Visit(*root, Mat4::Identity(), nullptr, out);
    }
    // In sorting order, equal ones as found: an insertion sort, as the canvases are few (a stable
    // sort would take a buffer from the heap every frame).
    std::vector<const Canvas*>& cs = out.canvases;
    for (size_t i = 1; i < cs.size(); ++i) {
        const Canvas* c = cs[i];
        size_t j = i;
        for (; j > 0 && cs[j - 1]->sortingOrder > c->sortingOrder; --j) cs[j] = cs[j - 1];
        cs[j] = c;
    }
}

void SceneCollector::AddParticles(const ParticleSystem& ps, SceneSnapshot& out) {
    // Each particle is a soft disc facing the camera: the camera's axes scaled by its size.
    const ViewCamera& c = out.camera;
    const Material* mat = &ps.material;
    const Particle* p = ps.particles();
    for (int i = 0; i < ps.aliveCount(); ++i) {
        const float size = ps.SizeOf(p[i]);
        if (size <= 0.0f) continue;
        Color color = ps.ColorOf(p[i]);
        color = {color.r * mat->color.r, color.g * mat->color.g, color.b * mat->color.b, color.a * mat->color.a};
        if (color.a <= 0.0f) continue;
        DrawItem item;
        item.shape = MeshShape::Quad;
        item.material = mat;
        item.ownColor = true;
        item.color = color;
        const float glow = ps.desc.glow;
        item.emission = {color.r * glow, color.g * glow, color.b * glow, glow > 0.0f ? 1.0f : 0.0f};
        Mat4& m = item.world;
        const Vec3 axes[3] = {c.right * size, c.up * size, c.forward * size};
        for (int col = 0; col < 3; ++col) {
            m.at(0, col) = axes[col].x;
            m.at(1, col) = axes[col].y;
            m.at(2, col) = axes[col].z;
        }
        m.at(0, 3) = p[i].position.x;
        m.at(1, 3) = p[i].position.y;
        m.at(2, 3) = p[i].position.z;
        out.transparent.push_back(item);
    }
}

void SceneCollector::Visit(const GameObject& obj, const Mat4& parentWorld, const Animation* figure, SceneSnapshot& out) {
    if (obj.IsDestroyed() || !obj.activeInHierarchy()) return;
    // The sun: the first light switched on, whatever layer it is in.
    if (!haveLight_)
        for (const auto& c : obj.components()) {
            if (c->IsDestroyed()) continue;
            const auto* l = dynamic_cast<const Light*>(c.get());
            if (!l || !l->enabled()) continue;
            out.lightDirection = Normalize(l->transform().localToWorld().MultiplyVector(l->direction));
            out.lightColor = l->color;
            out.lightIntensity = l->intensity;
            haveLight_ = true;
            break;
        }
    // A canvas is user interface, drawn over the world; meshes under it are still world objects
    // (a page root may hold the hero). A canvas inside another is drawn with its parent.
    if (const Canvas* canvas = obj.GetComponent<Canvas>(); canvas && canvas->enabled() && !inCanvas_ && withCanvases_)
        out.canvases.push_back(canvas);
    const bool wasInCanvas = inCanvas_;
    if (obj.GetComponent<Canvas>()) inCanvas_ = true;
    const Transform& t = obj.transform();
    Mat4 local = t.localMatrix();
    if (const Animation* anim = obj.GetComponent<Animation>(); anim && anim->enabled()) {
        figure = anim;
        const BonePose root = PoseBone("", anim->currentClip(), anim->normalizedTime());
        if (root != BonePose{}) {
            // The root turns about a point at mid height so that a roll tumbles in place.
            const Vec3 pivot{0, 0.9f, 0};
            local = local * Mat4::Translate(root.offset + pivot) * Mat4::RotateEuler(root.euler) * Mat4::Translate(-pivot);
        }
    } else if (figure && IsFigureBone(obj.name)) {
        const BonePose pose = PoseBone(obj.name, figure->currentClip(), figure->normalizedTime());
        if (pose != BonePose{}) local = local * Mat4::Translate(pose.offset) * Mat4::RotateEuler(pose.euler);
    }
    const Mat4 world = parentWorld * local;

    const bool layerVisible = !out.hasCamera || (out.camera.cullingMask & (1 << obj.layer)) != 0;
    if (layerVisible)
        for (const auto& c : obj.components()) {
            if (c->IsDestroyed()) continue;
            const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
            if (!r || !r->enabled()) continue;
            const Material& mat = r->drawnMaterial();
            if (mat.transparent && mat.color.a <= 0.0f && mat.emission.a <= 0.0f) continue;
            DrawItem item{r->shape, world * Mat4::Translate(r->offset) * Mat4::ScaleM(r->size), &mat};
            (mat.transparent ? out.transparent : out.opaque).push_back(item);
        }
    if (layerVisible)
        if (const ParticleSystem* ps = obj.GetComponent<ParticleSystem>(); ps && ps->enabled() && ps->aliveCount() > 0)
            AddParticles(*ps, out);
    for (int i = 0; i < obj.childCount(); ++i)
        if (const GameObject* child = obj.GetChild(i)) Visit(*child, world, figure, out);
    inCanvas_ = wasInCanvas;
}

}  // namespace glacier

