#pragma once
#include <string>

#include "platform/Component.h"

namespace glacier {

/// A consumable button of the run screen (a head start or a score booster). The run page creates
/// it with its code; pressing it spends one of its goods on the running hero.
class ButtonItemBuy : public Behaviour<ButtonItemBuy> {
public:
    std::string codeItem;  // "headStart" or "scoreBooster"

    /// Spends one good in play: a locked head start does nothing, and in the first-run tutorial only
    /// the head start at its own step works (and ends the tutorial). At a count of 0 the button closes.
    void ClickButton();
    /// Pushes every other consumable button down so that it drops into the place this one frees.
    void AddForeDown();
    /// Hides the tutorial panel and shows the run's missions and challenge panels.
    void RemoveGuide();
};

}  // namespace glacier
