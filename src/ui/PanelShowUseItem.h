#pragma once
#include <functional>
#include <string_view>

#include "core/TypeItems.h"
#include "platform/Component.h"
#include "platform/Connection.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/UI.h"

namespace glacier {

/// The timer panel of an active power-up on the run screen: its bar empties as the power-up's time
/// runs out, counted in fixed steps, and when it is empty the panel closes and ends the power-up.
/// Panels stand in two columns of slots (even slots left, odd slots right, row = slot / 2).
class PanelShowUseItem : public Behaviour<PanelShowUseItem> {
public:
    static constexpr float kLeftX = -490.0f;   // local x of the left column's panels
    static constexpr float kRightX = 250.0f;   // local x of the right column's panels
    static constexpr float kRowHeight = 60.0f;
    static constexpr Vec2 kPush{1.0f, -7000.0f};  // drops a panel onto its column
    static constexpr float kCloseSeconds = 0.3f;

    int numberSlot = 0;
    TypeItems codeItemNow = TypeItems::coin;
    Vec2 timeUseItem{};
    int totalTime = 0;    // duration in fixed steps
    int runTimeCool = 0;  // steps counted so far
    Ref<Image> imgProgressBar;
    bool handleContent = true;  // closing ends the power-up on the hero

    /// Ends a power-up on the hero when its panel closes (sneaker, xpoint, magnet, hoverboard); set
    /// by the runner. The other power-ups are ended by the hero's own logic.
    static inline Connection<void(TypeItems)> endPowerUpHook{"PanelShowUseItem.endPowerUpHook"};

    /// Draws a new duration from the range and restarts the count.
    void ResetTime(Vec2 newTime);
    /// Ends the panel at the next fixed step; `handleContentInput` says whether the power-up ends too.
    void RemovePanel(bool handleContentInput);
    /// Starts the closing animation and the destroy that follows it (once per closing).
    void SetClosePanel();
    /// Ends the power-up (when handled), moves the panels above down one row, destroys the panel.
    void DestroyPanel();
    /// A pickup of the same power-up while this panel is shown: back open, new time, no pending close.
    void Refresh(Vec2 newTime);
    bool closing() const { return closing_; }
    /// A closed panel waits hidden under its container to be shown for the next power-up: the
    /// run screen makes its panels once, not at every pickup.
    bool parked() const { return parked_; }
    void Park();
    /// Puts every panel under `container` away (the run's start: no timer is shown) and keeps at
    /// least `perColumn` parked panels of each column ready.
    static void ParkAll(GameObject* container, int perColumn);

    void Start() override;
    void FixedUpdate() override;

    /// The shown panel of a power-up under Modules.containMesItems, or nullptr.
    static PanelShowUseItem* Find(TypeItems code);
    /// True while the power-up's panel is shown and not closing.
    static bool Shown(TypeItems code);
    /// Ends the power-up's panel at the next step, with its power-up (nothing when none is shown).
    static void Remove(TypeItems code);

    /// The row's local y of a slot.
    static float SlotHeight(int slot) { return static_cast<float>(slot / 2) * kRowHeight; }

private:
    void Push();
    /// A new panel of a column under `container`, hidden, with its timer: the pool's stock.
    static PanelShowUseItem* MakeParked(GameObject* container, bool left);
    bool closing_ = false;
    bool parked_ = false;
    bool leftColumn_ = true;  // made from the left column's template
    friend struct Modules;
    bool started_ = false;  // the duration is drawn at Start; an earlier removal must survive it
};

}  // namespace glacier
