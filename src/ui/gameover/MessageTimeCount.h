#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace glacier {

/// The resume countdown of the pause dialog: "Resume in" 3, 2, 1, then the game's clock runs again.
class MessageTimeCount : public Behaviour<MessageTimeCount> {
public:
    Ref<GameObject> effectTimeShow;   // template of the countdown object (with an UpdateCountTime)
    Vec3 pointShow{0, -35, 0};        // where the countdown appears, in the dialog's frame
    int numberBegin = 3;
    Ref<Label> textStartIn;           // "Resume in"

    /// Starts the countdown: a copy of the template under the dialog, counting from numberBegin.
    void StartCount();

    void RemapReferences(const CloneMap& map) override {
        effectTimeShow = map.Remap(effectTimeShow);
        textStartIn = map.Remap(textStartIn);
    }
};

/// The counting object: shows its number, steps down once per `stepSeconds` of real time (the
/// game's clock is stopped while it counts), and at 0 restarts the clock, hides the dialog and
/// destroys itself.
class UpdateCountTime : public Behaviour<UpdateCountTime> {
public:
    Ref<GameObject> parentMe;  // the dialog hidden at the end
    int timeBegin = 3;
    Ref<Label> myText;         // its own label (found on the object when unset)
    float stepSeconds = 1.0f;  // real seconds per count step

    /// One count step.
    void UpdateValueCount();

    void Start() override;
    void RemapReferences(const CloneMap& map) override {
        parentMe = map.Remap(parentMe);
        myText = map.Remap(myText);
    }

private:
    Task Count();
    void ShowNumber();
    bool done_ = false;
};

}  // namespace glacier
