#pragma once
#include <functional>
#include <string>

#include "platform/Component.h"

namespace glacier {

/// A consumable button of the run screen (a head start or a score booster). The run page creates
/// it with its code; pressing it spends one (the shop's rules, set through `clickHook`).
class ButtonItemBuy : public Behaviour<ButtonItemBuy> {
public:
    std::string codeItem;  // "headStart" or "scoreBooster"

    /// Spends one of the button's goods; empty until the shop's button logic is wired in.
    static inline std::function<void(ButtonItemBuy&)> clickHook;

    void ClickButton() {
        if (clickHook) clickHook(*this);
    }
};

}  // namespace glacier
