#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/UI.h"

namespace glacier {

/// An optional frame-rate read-out: appends the frame rate every second and keeps the label to
/// its last 30 lines.
class DebugController : public Behaviour<DebugController> {
public:
    Ref<Label> textDebug;
    bool checkFPS = true;

    static constexpr int kKeepLines = 30;

    void Start() override;
    /// Appends "\nFPS:" and the smoothed frame rate.
    void ShowFPS();
    /// Cuts the label back to its last 30 lines once it holds 31 or more.
    void ClearText();

    /// The last `keep` lines of `text` when it has more than `keep`, else `text` unchanged.
    static std::string LastLines(const std::string& text, int keep);
};

}  // namespace glacier
