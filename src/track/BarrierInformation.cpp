/*
 * Fills in a missing parent at start and keeps one already set.
 */
#include "track/BarrierInformation.h"

namespace glacier {

void BarrierInformation::Start() {
    if (!parentBarrier) parentBarrier = gameObject();
}

}  // namespace glacier
