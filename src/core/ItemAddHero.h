#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace glacier {

/// Where an item model sits on one hero body: the bone it hangs from and its local placement.
struct SetupItemBody {
    std::string codeBody;     // hero body code ("001", ...)
    std::string nameBoneAdd;  // name of the bone to attach to
    Vec3 localPoint{};
    Vec3 localAngle{};        // Euler degrees
    Vec3 localScale{1, 1, 1};
};

/// Attachment data carried by a board or item model template: one record per hero body it fits.
class ItemAddHero : public Behaviour<ItemAddHero> {
public:
    std::vector<SetupItemBody> setupItem;
    /// The first record for `codeBody`, or nullptr.
    const SetupItemBody* Find(std::string_view codeBody) const {
        for (const SetupItemBody& s : setupItem)
            if (s.codeBody == codeBody) return &s;
        return nullptr;
    }
};

}  // namespace glacier
