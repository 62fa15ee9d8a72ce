#pragma once
namespace glacier {

/// Adds the track to the scenes: the segment pool to the loading scene, the track controller to
/// the main camera.
void RegisterTrackContent();

/// How the autoplay bot plays: solo runs or online races, and how long it steers each run
/// (negative: the whole run).
struct AutoplayMode {
    bool race = false;
    float steerFor = -1.0f;
    float resultWait = 0.0f;  // seconds the race's result screen is read before its OK
};
/// Puts the autoplay bot into the main scene: it plays every run through the hero's moves.
void EnableAutoplay(AutoplayMode mode = {});
class AutoplayBot;
/// The bot itself, in the scene now (EnableAutoplay adds it to every main scene built).
AutoplayBot* AddAutoplayBot();

class HeroController;
struct HeroTuning;
/// Gives the hero the scene's movement values (lane width, lane-change, jump and bounce speeds).
void ApplyHeroTuning(HeroController& hero, const HeroTuning& tuning);

}  // namespace glacier
