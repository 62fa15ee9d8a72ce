#pragma once
#include "platform/Component.h"

namespace glacier {

/// Moves its effect to where the running hero is when the effect is played ("Play"), so a
/// particle system on the same object (added after this) bursts at the hero.
class HeroEffect : public Behaviour<HeroEffect> {
public:
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace glacier
