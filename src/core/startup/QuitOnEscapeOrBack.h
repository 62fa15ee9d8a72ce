#pragma once
#include "platform/Component.h"

namespace glacier {

/// The back key (Escape on a desktop) quits the game.
class QuitOnEscapeOrBack : public Behaviour<QuitOnEscapeOrBack> {
public:
    void Update() override;
};

}  // namespace glacier
