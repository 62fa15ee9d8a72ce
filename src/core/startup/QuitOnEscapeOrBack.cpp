/*
 * Turns a press of Escape, polled in Update, into the engine's quit request.
 */
#include "core/startup/QuitOnEscapeOrBack.h"

#include "platform/Engine.h"
#include "platform/Input.h"

namespace glacier {

void QuitOnEscapeOrBack::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Engine::Get().quitRequested = true;
}

}  // namespace glacier
