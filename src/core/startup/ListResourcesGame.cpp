/*
 * Fills the component's resource fields with defaults on request and, on start, copies them into
 * the static fields of AllLanguages and Modules. Start publishes whatever the fields hold at that
 * moment, so UseDefaultResources has to run before it to have any effect there. One macro list of
 * clips drives both the filling and the publishing, so a clip added to that list reaches both.
 */
#include "core/startup/ListResourcesGame.h"

#include "i18n/AllLanguages.h"
#include "i18n/Fonts.h"
#include "platform/Engine.h"

namespace glacier {

void ListResourcesGame::UseDefaultResources(int players) {
#define GLACIER_RESOURCE_CLIP_DEFAULT(field, clipName, seconds, music) \
    field = AudioLibrary::Get(clipName, seconds, music);
    GLACIER_RESOURCE_CLIPS(GLACIER_RESOURCE_CLIP_DEFAULT)
#undef GLACIER_RESOURCE_CLIP_DEFAULT

    listIconLang.clear();
    // The flags keep the order of listLangShort, so one language index serves both lists; a code
    // "xx" gives "Flagxx".
    for (const std::string& code : AllLanguages::listLangShort) listIconLang.push_back("Flag" + code);
    listIconItem = {"IconHoverboard", "IconSneaker", "IconMagnet", "IconJetpack", "IconXPoint", "IconHoverbike"};
    listIconBonus = {"IconCoin", "IconKey", "IconHoverboard", "IconHeadStart", "IconScoreBooster"};
    iconHeadStart = "IconHeadStart";
    iconScoreBooster = "IconScoreBooster";
    iconAvatarNull = "AvatarNull";

    audioSource.clear();
    for (int i = 0; i < players; ++i) audioSource.push_back(gameObject()->AddComponent<AudioSource>());
}

void ListResourcesGame::Start() {
    // 1. Language flags and fonts.
    AllLanguages::listIconLang = listIconLang;
    // One empty list is enough to bring in the defaults for both: a single filled list is not
    // published on its own.
    if (listFontLangA.empty() || listFontLangB.empty()) {
        PublishDefaultFonts();  // a font file that is missing leaves its entry empty
    } else {
        AllLanguages::listFontLangA = listFontLangA;
        AllLanguages::listFontLangB = listFontLangB;
    }

    // 2. Shared icons, mission kinds, players and clips.
    Modules::listIconItem = listIconItem;
    Modules::listIconBonus = listIconBonus;
    Modules::listMissions = listMissions;
    Modules::listChallenge = listChallenge;
    Modules::iconHeadStart = iconHeadStart;
    Modules::iconScoreBooster = iconScoreBooster;
    Modules::iconAvatarNull = iconAvatarNull;
    Modules::audioSource = audioSource;
#define GLACIER_RESOURCE_CLIP_PUBLISH(field, clipName, seconds, music) Modules::field = field;
    GLACIER_RESOURCE_CLIPS(GLACIER_RESOURCE_CLIP_PUBLISH)
#undef GLACIER_RESOURCE_CLIP_PUBLISH

    // 3. The waiting label, in the language the saved state chose.
    if (Label* label = textWaitAMoment.get()) {
        const int lang = Modules::indexLanguage;
        // An index outside the font list, such as -1, leaves the label's own font in place, while
        // Text below turns -1 into English.
        if (lang >= 0 && lang < static_cast<int>(AllLanguages::listFontLangB.size()))
            label->font = AllLanguages::listFontLangB[static_cast<size_t>(lang)];
        label->fontList = 1;
        label->text = Text(AllLanguages::menuWaitMoment, lang);
    }

    // 4. Frame pacing.
    Engine::Get().time.targetFrameRate = 60;
    Engine::Get().time.vSync = false;
}

}  // namespace glacier
