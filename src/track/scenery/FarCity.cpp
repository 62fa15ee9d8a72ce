/*
 * Moves its object each frame to the camera's x and z plus distance, ignoring camera height, and
 * leaves it where it is without a camera.
 */
#include "track/scenery/FarCity.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace glacier {

void FarCity::LateUpdate() {
    if (const uint64_t v = Engine::Get().sceneVersion(); v != cameraVersion_) {
        cameraVersion_ = v;
        camera_ = Camera::main();
    }
    const Camera* cam = camera_.get();
    if (!cam) return;
    const Vec3 c = cam->transform().position();
    transform().SetPosition({c.x, height, c.z + distance});
}

}  // namespace glacier
