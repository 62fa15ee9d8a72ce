#pragma once
// The game's particle effects, read from data/effects/effects.json: one emitter description per
// effect name (the lost board, the revival, the crash, the mystery box's aura and burst).
#include <map>
#include <string>
#include <string_view>

#include "platform/Particles.h"

namespace glacier {

/// Reads effect descriptions from a JSON object of names to emitters; false with `error` set on
/// a malformed document, an unknown field, a value of the wrong type or one out of range.
bool ParseEffects(const std::string& json, std::map<std::string, EmitterDesc>& out, std::string& error);

/// The named effect of the game's data folder (read and checked once), or nullptr when there is
/// no such effect or the file could not be read (said once on stderr).
const EmitterDesc* GameEffect(std::string_view name);

}  // namespace glacier
