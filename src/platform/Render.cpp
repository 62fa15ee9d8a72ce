#include "platform/Render.h"

#include <vector>

#include "platform/Engine.h"

namespace glacier {

Camera* Camera::main() {
    for (auto& r : Engine::Get().roots()) {
        if (r->IsDestroyed() || !r->activeInHierarchy()) continue;
        std::vector<Camera*> cams;
        r->GetComponentsInChildren(cams);
        for (Camera* c : cams)
            if (c->enabled() && c->gameObject()->tag == "MainCamera") return c;
    }
    return nullptr;
}

void RenderSettings::Reset() {
    ambient = {0.45f, 0.5f, 0.6f, 1};
    fog = true;
    fogColor = {0.85f, 0.92f, 1.0f, 1};
    fogStartDistance = 60.0f;
    fogEndDistance = 220.0f;
}

}  // namespace glacier
