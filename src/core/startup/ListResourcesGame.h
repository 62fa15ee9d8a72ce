#pragma once
#include <string>
#include <vector>

#include "core/Modules.h"
#include "platform/Audio.h"
#include "platform/Font.h"
#include "platform/UI.h"

namespace glacier {

/// The registry of shared resources: when it starts it publishes the flags and fonts of the
/// languages to AllLanguages, and the icons, mission kinds, sound players and sound clips to
/// Modules; then it puts the loading scene's waiting label into the current language.
/// Its object must be kept across the scene change (its sound players are published).
class ListResourcesGame : public Behaviour<ListResourcesGame> {
public:
    std::vector<std::string> listIconLang;     // flag sprite per language
    std::vector<Font> listFontLangA;           // empty: the default fonts found on the system
    std::vector<Font> listFontLangB;
    std::vector<std::string> listIconItem;     // timer-panel icons: hoverboard, shoes, magnet, jetpack, multiplier, hoverbike
    std::vector<std::string> listIconBonus;    // reward icons: coins, keys, hoverboards, head starts, score boosters
    std::vector<ListMissionsClass> listMissions;
    std::vector<ListChallengeClass> listChallenge;
    std::string iconHeadStart, iconScoreBooster, iconAvatarNull;
    Ref<Label> textWaitAMoment;
    std::vector<Ref<AudioSource>> audioSource;

#define GLACIER_RESOURCE_CLIPS(X)                                                                  \
    X(audioBackgrond, "Background", 32.0f, true)                                                   \
    X(audioRoadBonus, "RoadBonus", 16.0f, true)                                                    \
    X(audioButton, "Button", 0.12f, false)                                                         \
    X(audioTapPlay, "TapPlay", 0.4f, false)                                                        \
    X(audioOpenBox, "OpenBox", 0.8f, false)                                                        \
    X(audioSwipeMove, "SwipeMove", 0.18f, false)                                                   \
    X(audioSwipeUp, "SwipeUp", 0.25f, false)                                                       \
    X(audioSwipeDown, "SwipeDown", 0.25f, false)                                                   \
    X(audioUpSkis, "UpSkis", 0.5f, false)                                                          \
    X(audioCollider, "Collider", 0.3f, false)                                                      \
    X(audioColliderDie, "ColliderDie", 0.7f, false)                                                \
    X(audioSurprise, "Surprise", 0.6f, false)                                                      \
    X(audioShowMessage, "ShowMessage", 0.3f, false)                                                \
    X(audioRocket, "Rocket", 1.5f, false)                                                          \
    X(audioCable, "Cable", 1.0f, false)                                                            \
    X(audioTrapoline, "Trampoline", 0.5f, false)                                                   \
    X(audioBrokenGlass, "BrokenGlass", 0.6f, false)                                                \
    X(audioParReborn, "ParReborn", 0.8f, false)                                                    \
    X(audioParColSkis, "ParColSkis", 0.5f, false)                                                  \
    X(audioBonusText, "BonusText", 0.6f, false)                                                    \
    X(audioEatBonusBox, "EatBonusBox", 0.4f, false)                                                \
    X(audioPoStart, "PoStart", 0.8f, false)                                                        \
    X(audioPoNear, "PoNear", 0.6f, false)                                                          \
    X(audioPoFar, "PoFar", 0.6f, false)

#define GLACIER_RESOURCE_CLIP_FIELD(field, clipName, seconds, music) const AudioClip* field = nullptr;
    GLACIER_RESOURCE_CLIPS(GLACIER_RESOURCE_CLIP_FIELD)
#undef GLACIER_RESOURCE_CLIP_FIELD

    /// Fills the clips with the game's synthesized sounds (by name, see GLACIER_RESOURCE_CLIPS),
    /// the icons with the game's sprite names, and adds `players` sound players on this object.
    void UseDefaultResources(int players = 8);

    void Start() override;
};

}  // namespace glacier
