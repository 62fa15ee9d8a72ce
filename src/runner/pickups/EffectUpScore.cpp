/*
 * Counts a label up from zero in fixed steps while its colour and font size move to a peak and
 * back. StartEffect works out the amounts per step and restarts the run, and FixedUpdate applies
 * them until the target and the label's own look are set exactly.
 */
#include "runner/pickups/EffectUpScore.h"

#include <cmath>
#include <cstdio>

namespace glacier {

Label* EffectUpScore::TextLabel() {
    if (!myText) myText = gameObject()->GetComponent<Label>();
    return myText.get();
}

void EffectUpScore::ReadOrigin() {
    // Read once: a StartEffect during a running effect would otherwise take the swollen, tinted
    // look for the label's own.
    if (originRead_) return;
    if (Label* l = TextLabel()) {
        oldColor = l->color;
        oldSize = l->fontSize;
        originRead_ = true;
    }
}

void EffectUpScore::Start() { ReadOrigin(); }

void EffectUpScore::Show(float value) {
    Label* l = TextLabel();
    if (!l) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld", std::lround(value));
    l->text.assign(buf);
}

void EffectUpScore::StartEffect(float score) {
    ReadOrigin();
    const float half = timeHalfEffect > 0 ? static_cast<float>(timeHalfEffect) : 1.0f;
    scoreNew = score;
    stepScore = timeEffect > 0 ? score / static_cast<float>(timeEffect) : score;
    stepColor = {(colorEffect.r - oldColor.r) / half, (colorEffect.g - oldColor.g) / half,
                 (colorEffect.b - oldColor.b) / half, (colorEffect.a - oldColor.a) / half};
    stepSize = static_cast<float>(addSizeFont) / half;
    scoreRun = 0.0f;
    runTime = 0;
    runUp = mesEffect = true;
    color_ = oldColor;
    size_ = oldSize;
}

void EffectUpScore::FixedUpdate() {
    if (!mesEffect) return;
    Label* l = TextLabel();
    scoreRun += stepScore;
    Show(scoreRun);
    if (runTime < timeHalfEffect) {
        ++runTime;
        const float sign = runUp ? 1.0f : -1.0f;
        color_ = {color_.r + sign * stepColor.r, color_.g + sign * stepColor.g, color_.b + sign * stepColor.b,
                  color_.a + sign * stepColor.a};
        size_ += sign * stepSize;
        if (l) {
            l->color = color_;
            // The fraction stays in size_, so rounding errors don't add up from step to step.
            l->fontSize = std::round(size_);
        }
        return;
    }
    // The turn takes a step of its own: with timeHalfEffect 5, steps 1 to 5 swell, 6 turns, 7 to
    // 11 shrink and 12 ends the effect.
    if (runUp) {
        runUp = false;
        runTime = 0;
        return;
    }
    // Done: the exact target, the label's own look back.
    mesEffect = false;
    Show(scoreNew);
    if (l) {
        l->color = oldColor;
        l->fontSize = oldSize;
    }
}

}  // namespace glacier
