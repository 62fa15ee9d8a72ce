#include "track/scenery/FarCity.h"

#include "platform/GameObject.h"
#include "platform/Render.h"

namespace glacier {

void FarCity::LateUpdate() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 c = cam->transform().position();
    transform().SetPosition({c.x, height, c.z + distance});
}

}  // namespace glacier
