// The connections whose subsystem is not built yet, each bound to a stand-in named after what it
// waits for. When a subsystem lands, it binds its own targets in Wiring.cpp and its lines leave
// this file; the list is empty when the game is whole. Connections::NotBuiltYet() reports it.
#include "content/Wiring.h"
#include "core/Modules.h"
#include "runner/HeroHooks.h"
#include "runner/pickups/PickupHooks.h"
#include "ui/MainGameHooks.h"

namespace glacier {

namespace {
constexpr const char* kWelcomeGift = "welcome gift dialog";
}  // namespace

void BindNotBuiltYet() {
    // The welcome gift: until its dialog exists, an expired save-me offer ends the run, as it
    // does once the gift has been given.
    HeroHooks::showBonusFirst.BindNotBuiltYet(kWelcomeGift, [] { HeroHooks::handleGameOver(); });
}

}  // namespace glacier
