#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/UI.h"

namespace glacier {

/// An animated "Loading..." label for waiting dialogs: the base text followed by 1, 2, 3, then 0
/// full stops, one step a second.
class TextLoading : public Behaviour<TextLoading> {
public:
    Ref<Label> textLoading;
    std::string originText = "Loading";
    int numDots = 0;

    static constexpr float kFirstDelay = 0.25f;
    static constexpr float kInterval = 1.0f;

    /// (Re)starts the animation in the current language; the first dot shows 0.25 s later.
    void CallStart();
    /// One step of the animation; schedules the next.
    void UpdateText();
};

}  // namespace glacier
