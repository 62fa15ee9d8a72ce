#include "core/startup/DebugController.h"

#include <charconv>

#include "platform/Engine.h"

namespace glacier {

void DebugController::Start() {
    if (checkFPS) InvokeRepeating("ShowFPS", &DebugController::ShowFPS, 1.0f, 1.0f);
    InvokeRepeating("ClearText", &DebugController::ClearText, 3.0f, 3.0f);
}

void DebugController::ShowFPS() {
    Label* label = textDebug.get();
    if (!label) return;
    const float smooth = Engine::Get().time.smoothDeltaTime;
    const float fps = smooth > 0.0f ? 1.0f / smooth : 0.0f;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, fps);  // shortest decimal form of the float
    label->text += "\nFPS:";
    label->text.append(buf, r.ptr);
}

std::string DebugController::LastLines(const std::string& text, int keep) {
    // Walk back over `keep` line breaks; what follows the last of them is the kept tail.
    int breaks = 0;
    for (size_t i = text.size(); i-- > 0;) {
        if (text[i] == '\n' && ++breaks == keep) return text.substr(i + 1);
    }
    return text;
}

void DebugController::ClearText() {
    if (Label* label = textDebug.get()) label->text = LastLines(label->text, kKeepLines);
}

}  // namespace glacier
