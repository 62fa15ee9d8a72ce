/*
 * Answers "Play" by copying the hero's position once; with no hero the effect stays put yet still
 * returns true.
 */
#include "runner/HeroEffect.h"

#include "core/Modules.h"

namespace glacier {

bool HeroEffect::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "Play") return false;
    if (GameObject* hero = Modules::mainCharacter.get()) transform().SetPosition(hero->transform().position());
    return true;
}

}  // namespace glacier
