#pragma once
#include "platform/Component.h"

namespace glacier {

/// Shows the segment pool only while its object (the main scene's owner of the run) is shown.
class CheckActiveMain : public Behaviour<CheckActiveMain> {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace glacier
