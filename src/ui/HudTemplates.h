#pragma once
#include <string>

#include "platform/GameObject.h"

namespace glacier::ui {

// Templates of the run screen that code copies at run time. Each is built inactive under `parent`
// (a hidden holder, never a container that the run clears).

/// A power-up timer panel for the left or right column: children "Icon", "RunTime" (a fill bar)
/// and "Number"; an open/close animator and a falling body.
GameObject* BuildTimerPanelTemplate(GameObject* parent, bool left);
/// A consumable button (head start, score booster): children "Icon", "Number" and "IconLock" (a
/// lock image with a child badge), a button, an animator and a falling body.
GameObject* BuildConsumableButtonTemplate(GameObject* parent);
/// The plus-count effect: a child "TextXPoint" that rises and fades while it lives.
GameObject* BuildAddPointTemplate(GameObject* parent);


}  // namespace glacier::ui
