#pragma once
#include "platform/GameObject.h"

namespace glacier {

class PageMainGame;

/// Builds the main page, the run's heads-up display, the dialog shells and page roots of the game
/// scene, and puts the page controller on the camera with every reference set. `camera` is the
/// main camera (moved under a camera rig root), `canvas` the screen-space root and `mainPageRoot`
/// the main page's root under it. Every label, button and panel the screens name exists with its
/// child names; the dialogs and other pages are empty shells their own builders fill.
PageMainGame* BuildMainGameLayout(GameObject* camera, GameObject* canvas, GameObject* mainPageRoot);

}  // namespace glacier
