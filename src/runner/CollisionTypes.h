#pragma once
#include <cstdint>

namespace glacier {

/// The class of a contact between the hero and a solid collider.
enum class TypeCollider : int32_t {
    top = 0,     // never produced
    bottom = 1,  // ground under the hero
    right = 2,   // a side hit on the right
    left = 3,    // a side hit on the left
    front = 4,   // head-on
    slower = 5,  // a slow-down obstacle
};

}  // namespace glacier
