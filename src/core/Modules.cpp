/*
 * Keeps the game's shared static state and the helpers that act on it: restoring and dumping the
 * fields, playing clips, hanging item models on a hero and clearing everything between runs.
 * Restore and dump are generated from the same field lists, so the lists decide what each covers.
 * The item helpers meet through object names: SetModelUseItem names the copy it hangs, and the
 * hide and remove calls search the hero's tree for that name. ResetGame clears the run values
 * first, then calls the hooks, so the hooks see the values of a fresh run.
 */
#include "core/Modules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/ItemAddHero.h"
#include "core/SaveLoadData.h"
#include "i18n/AllLanguages.h"
#include "i18n/Fonts.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Render.h"
#include "platform/Services.h"

namespace glacier {

// Base address and path are joined as they are: a slash between them must come from one of the
// two.
std::string ScoreServerLink(std::string_view path) {
    return Services::Config().Get("scoreServerBaseAddress") + std::string(path);
}

std::string MakerFileLink(std::string_view path) {
    return Services::Config().Get("makerFileServerAddress") + std::string(path);
}

void Modules::ClearHooks() {
    Connections::UnbindGroup("Modules");
}

// Each list expands to one assignment per field, so a field added to a list is restored here with
// no further edit. ApplySettings does the same for the settings list alone.
void Modules::RestoreDefaults() {
#define GLACIER_MODULES_RESTORE(type, name, def) name = def;
    GLACIER_MODULES_FIELDS(GLACIER_MODULES_RESTORE)
    GLACIER_MODULES_SCENE_FIELDS(GLACIER_MODULES_RESTORE)
#undef GLACIER_MODULES_RESTORE
    SaveLoadData::ResetKey();
}

void Modules::ApplySettings() {
#define GLACIER_MODULES_RESTORE(type, name, def) name = def;
    GLACIER_MODULES_SETTING_FIELDS(GLACIER_MODULES_RESTORE)
#undef GLACIER_MODULES_RESTORE
    SaveLoadData::RefreshInitialKey();
}

namespace {

// Minimal JSON writers for the field types of the hub.
void Json(std::string& out, double v) {
    // JSON has no form for NaN or infinity; null keeps the dump parseable.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // The shortest text of a double takes at most 24 characters, so the conversion cannot run out
    // of room and its error code is not tested.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}
// Floats have their own writer because widening to double would print 0.1f as 0.10000000149011612.
void Json(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back as this float
    out.append(buf, r.ptr);
}
void Json(std::string& out, int32_t v) { out += std::to_string(v); }
void Json(std::string& out, bool v) { out += v ? "true" : "false"; }
void Json(std::string& out, StatusGame v) { out += std::to_string(static_cast<int32_t>(v)); }
void Json(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}
void Json(std::string& out, Vec2 v) {
    out += '[';
    Json(out, v.x);
    out += ',';
    Json(out, v.y);
    out += ']';
}
void Json(std::string& out, const Color& c) {
    out += '[';
    Json(out, c.r);
    out += ',';
    Json(out, c.g);
    out += ',';
    Json(out, c.b);
    out += ',';
    Json(out, c.a);
    out += ']';
}
template <class T>
void Json(std::string& out, const std::vector<T>& list) {
    // Elements are written by the overload for their type; an empty list gives [].
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        Json(out, list[i]);
    }
    out += ']';
}

}  // namespace

std::string Modules::DumpStateJson() {
    std::string out = "{";
    bool first = true;
// The field's name becomes the key and its type picks the Json overload, so a field of a new type
// needs a writer above. The scene fields are not part of the dump.
#define GLACIER_MODULES_DUMP(type, name, def) \
    if (!first) out += ',';                   \
    first = false;                            \
    out += "\"" #name "\":";                  \
    Json(out, name);
    GLACIER_MODULES_FIELDS(GLACIER_MODULES_DUMP)
#undef GLACIER_MODULES_DUMP
    out += '}';
    return out;
}

// ---------------------------------------------------------------------------------------------
// Utilities
// ---------------------------------------------------------------------------------------------

int32_t Modules::IntParseFast(std::string_view text) {
    // Folded in unsigned arithmetic so that an overlong number wraps instead of overflowing a
    // signed integer; the bits are the same two's-complement result.
    uint32_t value = 0;
    // Expects digits only, as signs, spaces and other characters are not tested for. "42" goes 0,
    // 4, 42, and an empty text gives 0.
    for (char c : text) value = value * 10u + static_cast<uint32_t>(static_cast<unsigned char>(c) - 48u);
    return static_cast<int32_t>(value);
}

int32_t Modules::SecondsToTimePerFrame(int32_t seconds) {
    // The fixed step is a whole rate, so whole seconds are whole steps: no float rounding up.
    return seconds * Time::stepsPerSecond;
}

// Starts from the board's time and level, which codes without a case keep. The upgrade moves both
// ends of the range by the same amount, so its width stays as it was; level 0 gives the base
// range.
Vec2 Modules::GetTimeItemUse(TypeItems codeItem) {
    Vec2 base = timeUseSkis;
    int32_t level = levelUpgradeSkis;
    switch (codeItem) {
        case TypeItems::sneaker: base = timeUsePower; level = levelUpgradePower; break;
        case TypeItems::magnet: base = timeUseMagnet; level = levelUpgradeMagnet; break;
        case TypeItems::jetpack: base = timeUseRocket; level = levelUpgradeRocket; break;
        case TypeItems::xpoint: base = timeUseXPoint; level = levelUpgradeXPoint; break;
        case TypeItems::hoverbike: base = timeUseCable; level = levelUpgradeCable; break;
        default: break;
    }
    const float add = timeAddPerLevel * static_cast<float>(level);
    return {base.x + add, base.y + add};
}

void Modules::PlayAudioClipFree(const AudioClip* clip, bool isCoin) {
    if (!clip || volumeAction < 1) return;
    const float now = static_cast<float>(Engine::Get().time.time);
    if (isCoin) {
        // A line of coins would flood the players: drop a coin right after the previous one.
        if (now - oldTimePlayCoin < 0.1f) return;
        // A zero oldTime, as ResetGame leaves it, also counts as a new streak. After a long pause,
        // coins at 10.0, 10.05, 10.3 and 10.9 s give: lowest pitch, dropped, one step up, lowest
        // again. The dropped coin returned before this point, so it does not prolong the streak.
        if (oldTime == 0.0f || now - oldTime >= 0.5f) {
            pitchCoin = minPitchCoin;  // a new streak starts low
        } else {
            pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
        }
        oldTime = now;
    }
    AudioSource* player = nullptr;
    AudioSource* first = nullptr;
    for (const Ref<AudioSource>& r : audioSource) {
        AudioSource* s = r.get();
        if (!s) continue;
        // Remembered as the fallback in case no live player is idle.
        if (!first) first = s;
        if (!s->isPlaying()) {
            player = s;
            break;
        }
    }
    if (!player) player = first;  // every player busy: cut the first one off
    if (!player) return;
    player->Stop();
    player->clip = clip;
    if (isCoin) {
        player->pitch = pitchCoin;
        // Stamped only once a player has been found, so a coin that could not sound does not block
        // the next one.
        oldTimePlayCoin = now;
    } else {
        // The players are shared with coins, so the pitch a coin left behind has to be undone.
        player->pitch = 1.0f;
    }
    player->Play();
}

// Reuses the object's own player, so a second call replaces the clip instead of layering another
// loop. The volume is the background setting at the moment of the call.
void Modules::PlayAudioClipLoop(const AudioClip* clip, GameObject* obj) {
    if (!clip || !obj || obj->IsDestroyed()) return;
    AudioSource* player = obj->GetComponent<AudioSource>();
    if (!player) player = obj->AddComponent<AudioSource>();
    player->clip = clip;
    player->loop = true;
    player->volume = static_cast<float>(volumeBackground);
    player->Play();
}

void Modules::UpdateValueSensitivity() {
    // Sensitivity 50 gives 0, 100 gives -10 and 0 gives 10: a higher setting shortens the swipe
    // that is needed.
    const int d = static_cast<int>(RoundHalfEven((50.0 - valueSensitivity) / 10.0 * 2.0));
    GameObject* cameraObject = nullptr;
    if (Camera* cam = Camera::main()) cameraObject = cam->gameObject();
    if (!cameraObject) cameraObject = Engine::Get().FindObject("MainCamera");
    if (!cameraObject) return;
    SwipeThresholds* page = cameraObject->GetComponent<SwipeThresholds>();
    if (!page) return;
    // Counted from the original distances, not the current ones, so repeated calls do not add up.
    page->minSwipeDistX = page->originSwipeDistX + static_cast<float>(d);
    page->minSwipeDistY = page->originSwipeDistY + static_cast<float>(d);
}

// Searches depth first and returns the first match: one deep inside an early child wins over a
// later direct child. The root's own name is not tested, and a destroyed child is passed over with
// its whole subtree.
GameObject* Modules::GetChildObject(const GameObject* obj, std::string_view name) {
    if (!obj) return nullptr;
    for (int i = 0; i < obj->childCount(); ++i) {
        GameObject* child = obj->GetChild(i);
        if (!child || child->IsDestroyed()) continue;
        if (child->name == name) return child;
        if (child->childCount() > 0)
            if (GameObject* found = GetChildObject(child, name)) return found;
    }
    return nullptr;
}

// Returns null, with nothing created, when the model has no attachment data, no record fits
// codeBody or the hero lacks the named bone. An item already worn under nameItem is left in place,
// so a caller that swaps items removes the old one first.
GameObject* Modules::SetModelUseItem(GameObject* hero, std::string_view codeBody, const GameObject* model,
                                     std::string_view nameItem, bool autoScale) {
    if (!hero || !model || model->IsDestroyed()) return nullptr;
    const ItemAddHero* setup = model->GetComponent<ItemAddHero>();
    if (!setup) return nullptr;
    const SetupItemBody* record = setup->Find(codeBody);
    if (!record) return nullptr;
    GameObject* bone = GetChildObject(hero, record->nameBoneAdd);
    if (!bone) return nullptr;
    GameObject* item = GameObject::Instantiate(model, bone->transform().position(), Vec3::zero(), bone);
    if (!item) return nullptr;
    item->name = std::string(nameItem);
    Transform& t = item->transform();
    // The record's placement is relative to the bone and replaces the position given at creation.
    t.localPosition = record->localPoint;
    t.localEulerAngles = record->localAngle;
    // Multiplies the model's own scale instead of replacing it: 2 with a record of 0.5 gives 1.
    if (autoScale) t.localScale = Scale(t.localScale, record->localScale);
    return item;
}

// Takes off the first match only; no match is no error.
void Modules::RemoveModelUseItem(GameObject* hero, std::string_view nameItem) {
    if (GameObject* item = GetChildObject(hero, nameItem)) GameObject::Destroy(item);
}

// The hidden item stays in the tree, where the name search still finds it, and the returned
// pointer lets the caller show it again.
GameObject* Modules::HideModelUseItem(GameObject* hero, std::string_view nameItem) {
    GameObject* item = GetChildObject(hero, nameItem);
    if (item) item->SetActive(false);
    return item;
}

void Modules::SetAllRenderer(GameObject* obj, const std::vector<std::string>& skipNames, bool on) {
    if (!obj || obj->IsDestroyed()) return;
    // Goes through the whole component list, so an object with several mesh renderers has each one
    // switched.
    for (const auto& c : obj->components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && !r->IsDestroyed()) r->SetEnabled(on);
    for (int i = 0; i < obj->childCount(); ++i) {
        GameObject* child = obj->GetChild(i);
        if (!child || child->IsDestroyed()) continue;
        // A skipped name keeps its whole subtree as it is, not just that object. The name of the
        // object first passed in is not compared.
        if (std::find(skipNames.begin(), skipNames.end(), child->name) != skipNames.end()) continue;
        SetAllRenderer(child, skipNames, on);
    }
}

namespace {
// Needs a live object; SetLayer tests the root and the loop tests each child.
void SetLayerTree(GameObject* obj, int layer) {
    obj->layer = layer;
    for (int i = 0; i < obj->childCount(); ++i)
        if (GameObject* child = obj->GetChild(i); child && !child->IsDestroyed()) SetLayerTree(child, layer);
}

void Hide(const Ref<GameObject>& obj) {
    if (GameObject* o = obj.get()) o->SetActive(false);
}

void DestroyChildren(const Ref<GameObject>& parent) {
    GameObject* p = parent.get();
    if (!p) return;
    // Runs from the last child to the first, so a child leaving the list would not shift those
    // still to be visited.
    for (int i = p->childCount() - 1; i >= 0; --i)
        if (GameObject* child = p->GetChild(i); child && !child->IsDestroyed()) GameObject::Destroy(child);
}
}  // namespace

void Modules::SetLayer(GameObject* obj, std::string_view layerName, bool includeChildren) {
    if (!obj || obj->IsDestroyed()) return;
    const int layer = Layers::NameToLayer(layerName);
    // A negative layer number leaves the object and its children on their present layers.
    if (layer < 0) return;
    if (includeChildren) SetLayerTree(obj, layer);
    else obj->layer = layer;
}

// Brings the shared state back to the menu before another run. The order matters: run values,
// mission and challenge hooks, panels, then the pickup hook.
void Modules::ResetGame() {
    statusGame = StatusGame::menu;
    startBonusRoad = false;
    speedGame = 0.78f;
    speedAddMoreUse = 1.0f;
    coinPlayer = 0;
    coinPlayerFolded = 0;
    gameOverHandled = false;
    scorePlayer = 0;
    xPointPlayer = 1;
    numberXpoint = 1;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    allowUseHoverbike = true;
    distanceEnemy = 1;
    timeSaveMe = 0;
    totalMysteryBox = 0;
    pitchCoin = 0.95f;
    // Zero marks that no coin has sounded yet, so the first one starts a new streak.
    oldTime = 0;
    showScorePlay = false;
    runGameOverEffect = false;
    getPointFirst = false;

    resetMissionsHook();
    resetChallengeHook();

    Hide(panelCrackGlass);
    Hide(panelHighScoreNow);
    Hide(panelViewEnemy);
    Hide(panelBonus);
    Hide(panelBGEffectBonus);
    Hide(panelTextEffectBonus);
    Hide(panelTextEffectWinLose);
    Hide(parentResultOnline);

    if (gameGuide == "YES") {
        stepGuide = 0;
        if (GameObject* guide = panelGameGuide.get()) {
            // Every part of the guide is shown again first; the steps below then set up the
            // opening hint, with the arrow unturned and the buy icon's image off.
            for (int i = 0; i < guide->childCount(); ++i)
                if (GameObject* child = guide->GetChild(i); child && !child->IsDestroyed()) child->SetActive(true);
            if (GameObject* text = GetChildObject(guide, "TextGuide"))
                if (Label* label = text->GetComponent<Label>()) {
                    // The first hint takes the language's font of its list, as every later hint does.
                    if (const Font* f = LanguageFont(label->fontList, indexLanguage)) label->font = *f;
                    label->text = Text(AllLanguages::playSwipeLeft, indexLanguage);
                }
            if (GameObject* arrow = GetChildObject(guide, "ArrowGuide"))
                arrow->transform().localEulerAngles = Vec3::zero();
            // Only the image is disabled; the icon's object stays active.
            if (GameObject* icon = GetChildObject(guide, "IconItemBuy"))
                if (Image* image = icon->GetComponent<Image>()) image->SetEnabled(false);
        }
    }

    DestroyChildren(containButtonBuy);
    // The run screen's timer panels are put away for the next run (their pool); where no pool
    // is wired, the old panels go.
    if (!parkTimerPanels(containMesItems.get())) DestroyChildren(containMesItems);

    // xPointPlayer was set to 1 above, so the label reads "x1".
    if (Label* label = textXPointPlay.get()) label->text = "x" + std::to_string(xPointPlayer);

    resetPickupsHook();

    // Cleared last, so the hooks called above still see the value from before the reset.
    startViewOnline = false;
}

}  // namespace glacier
