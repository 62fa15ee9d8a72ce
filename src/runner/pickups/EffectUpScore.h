#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace glacier {

/// The count-up of a number label: the number climbs to its target over `timeEffect` fixed steps
/// while the label swells to a peak colour and size and back.
class EffectUpScore : public Behaviour<EffectUpScore> {
public:
    int timeEffect = 10;                  // fixed steps of the count
    int timeHalfEffect = 5;               // steps up to the peak (and back)
    Color colorEffect{1, 0.92f, 0.016f, 1};  // colour at the peak
    int addSizeFont = 5;                  // extra font size at the peak
    Ref<Label> myText;                    // the label; empty: the label on this object
    Color oldColor{};
    float oldSize = 0.0f;
    float stepScore = 0.0f;
    Color stepColor{0, 0, 0, 0};
    float stepSize = 0.0f;
    int runTime = 0;
    bool runUp = false;
    bool mesEffect = false;
    float scoreNew = 0.0f;
    float scoreRun = 0.0f;

    /// Counts the label up from 0 to `score`.
    void StartEffect(float score);

    void Start() override;
    void FixedUpdate() override;
    void RemapReferences(const CloneMap& map) override { myText = map.Remap(myText); }

private:
    Label* TextLabel();
    void ReadOrigin();
    void Show(float value);
    bool originRead_ = false;
    float size_ = 0.0f;
    Color color_{};
};

}  // namespace glacier
