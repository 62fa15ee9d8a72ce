#include "track/SegmentItem.h"

namespace glacier {

SegmentItem* FindSegmentItem(const GameObject* obj) {
    if (!obj) return nullptr;
    // Any item record other than the bare spot wins, so a pickup added later decides for itself.
    SegmentItem* spot = nullptr;
    for (const auto& c : obj->components()) {
        if (c->IsDestroyed()) continue;
        if (auto* item = dynamic_cast<SegmentItem*>(c.get())) {
            if (dynamic_cast<PickupSpot*>(c.get())) {
                if (!spot) spot = item;
                continue;
            }
            return item;
        }
    }
    return spot;
}

}  // namespace glacier
