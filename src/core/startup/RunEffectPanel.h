#pragma once
#include "platform/Component.h"

namespace glacier {

/// The screen-transition panel. An opening panel fires "TriOpen" on its animator when it starts
/// and destroys itself after `timeRun` seconds; CallClose fires "TriClose" (the closing transition).
class RunEffectPanel : public Behaviour<RunEffectPanel> {
public:
    bool startOpen = true;
    float timeRun = 1.1f;

    void Start() override;
    void CallClose();
};

}  // namespace glacier
