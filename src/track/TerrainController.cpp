/*
 * Runs the track by moving pooled segments along z and recycling them. AddNewTerrain picks the
 * next free segment of the scene's list and Place sets it against the last one in listShowTerrain;
 * LateUpdate shifts what is shown, retires the front entry and asks for a new one. runFront
 * carries the direction: 1 lays up the list, -1 down it, until EndBackward turns the run round.
 * ResetTerrain, SetNewScene and SetBonusScene empty the track, choose a scene and lay a fresh
 * window; they rely on the window sizes stored by Start.
 */
#include "track/TerrainController.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "track/TrackHooks.h"

namespace glacier {

namespace {
Ref<TerrainController> g_current;  // the controller the restart hook and FindTerrainController use

// The active flag is the only mark that an instance is in use, so a segment is freed just by
// switching it off. A null instance counts as not shown.
bool Shown(const TerrainInformation* t) { return t && t->gameObject()->activeSelf(); }
float ZOf(const TerrainInformation* t) { return t->transform().localPosition.z; }
}  // namespace

TerrainController* FindTerrainController() {
    // The controller registers itself when it is created; searching for the main camera walks the
    // whole scene, so it is only the fallback.
    if (TerrainController* tc = g_current.get()) return tc;
    if (Camera* cam = Camera::main())
        if (auto* tc = cam->gameObject()->GetComponent<TerrainController>()) return tc;
    return nullptr;
}

void TerrainController::Awake() {
    g_current = this;
    listShowTerrain.reserve(32);
    scoreText_.reserve(32);
    highScoreText_.reserve(32);
}

std::optional<TrackRestartRecord> TerrainController::CurrentRestartRecord() {
    TerrainController* tc = g_current.get();
    if (!tc) return std::nullopt;
    // GetPointRunTerrain rewrites listCodeTerrain, so it has to run before that list is copied
    // into the record.
    PointRunTerrain p = tc->GetPointRunTerrain();
    return TrackRestartRecord{p.x, p.y, p.z, p.w, tc->listCodeTerrain};
}

void TerrainController::OnDestroy() {
    // A controller that registered later keeps its place. The second test covers a reference that
    // already reads as empty.
    if (g_current.get() == this || !g_current) {
        g_current.reset();
    }
}

void TerrainController::FindPool() {
    // Costs nothing once the pool is found. Laying and resets ask again, so a pool that was not
    // there at Start is still picked up.
    if (poolTerrains) return;
    if (GameObject* pool = Modules::poolTerrains.get()) poolTerrains = pool->GetComponent<CreatePoolTerrains>();
}

void TerrainController::Start() {
    FindPool();
    // The bonus scene widens both windows by one, and the resets go back to these copies, so Start
    // has to run before any of them.
    originMaxShowFront = maxShowTerrainFront;
    originMaxShowBack = maxShowTerrainBack;
}

const ListUseTerrain* TerrainController::SceneInstances(int indexScene) const {
    const CreatePoolTerrains* pool = poolTerrains.get();
    // Null stands for a missing pool, an index out of range or a scene still being built. The
    // pointer returned leads into the pool's vector and holds only while no scene is added.
    if (!pool || indexScene < 0 || indexScene >= static_cast<int>(pool->listUseTerrain.size())) return nullptr;
    return &pool->listUseTerrain[static_cast<size_t>(indexScene)];
}

void TerrainController::HideShown() {
    for (auto& r : listShowTerrain)
        if (TerrainInformation* t = r.get()) t->gameObject()->SetActive(false);
    listShowTerrain.clear();
}

// ---------------------------------------------------------------------------------------------
// Laying
// ---------------------------------------------------------------------------------------------

// Positions runCodeTerrain .. runCodeTerrain + maxShowTerrainFront - 1, counted round the end of
// the list: they are laid next, so a replacement taken from them would be laid twice.
bool TerrainController::InUpcomingWindow(int pos, int n) const {
    if (n <= 0) return false;
    // The second modulo lifts a negative remainder. With n 10, runCodeTerrain 8 and a front window
    // of 4, position 1 gives -7 and then 3, which is inside; position 2 gives 4, which is outside.
    const int ahead = ((pos - runCodeTerrain) % n + n) % n;
    return ahead < maxShowTerrainFront;
}

// Looks for a hidden copy of the same code, best outside the coming window. A copy inside the
// window is only the fallback, since it will be missing when its own position is due. Null means
// that every copy is on the track.
TerrainInformation* TerrainController::FindFreeInstance(const ListUseTerrain& scene, const std::string& code,
                                                        int n) const {
    TerrainInformation* fallback = nullptr;
    for (int i = 0; i < n; ++i) {
        TerrainInformation* t = scene.listTerrain[static_cast<size_t>(i)].get();
        if (!t || Shown(t) || t->codeTerrain != code) continue;
        if (!InUpcomingWindow(i, n)) return t;
        if (!fallback) fallback = t;
    }
    return fallback;
}

void TerrainController::Place(TerrainInformation* inst, bool handleSafe) {
    float z = pointCodeTerrain;
    if (!listShowTerrain.empty()) {
        const TerrainInformation* last = listShowTerrain.back().get();
        // Centres lie half of each length apart. After a segment 20 long at z 30, one 40 long goes
        // to 60 when laying forwards and to 0 when laying backwards. On an empty track
        // pointCodeTerrain gives the place.
        if (last) z = ZOf(last) + static_cast<float>(runFront) * (0.5f * last->lengthTerrain + 0.5f * inst->lengthTerrain);
    }
    // The place is set before Restart, because an obstacle started by the reset compares its z
    // with the take-off range and would otherwise judge by where the segment lay before.
    inst->transform().localPosition = {0.0f, 0.0f, z};
    inst->gameObject()->SetActive(true);
    inst->Restart(handleSafe);
    listShowTerrain.emplace_back(inst);
}

// Lays at most one segment and moves runCodeTerrain past it. When the scene is not built, or no
// position has a free instance, it lays nothing, so callers cannot count on the window having
// grown.
void TerrainController::AddNewTerrain(bool handleSafe) {
    FindPool();
    const ListUseTerrain* scene = SceneInstances(indexScenesNow);
    if (!scene) return;
    const int n = static_cast<int>(scene->listTerrain.size());
    if (n == 0) return;
    // Slots that cannot be laid (a code without a template, or every copy of the segment already
    // on the track) are stepped over; one full round of the list at most.
    for (int attempt = 0; attempt <= n; ++attempt) {
        // A backward run has passed position 0. EndBackward turns it forwards and calls this
        // method again for the laying, hence the return.
        if (runCodeTerrain < 0) {
            EndBackward(handleSafe);
            return;
        }
        if (runCodeTerrain >= n) {
            // While useBonus is set the list is not repeated: past its last position nothing more
            // is laid. Otherwise it starts again at 0.
            if (Modules::useBonus) return;
            runCodeTerrain = 0;
        }
        // The tutorial goes round the first positions only: with a front window of 5 it lays 0 to
        // 4 and then 0 again.
        if (Modules::gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;

        TerrainInformation* due = scene->listTerrain[static_cast<size_t>(runCodeTerrain)].get();
        if (!due) {
            runCodeTerrain += runFront;
            continue;
        }
        TerrainInformation* inst = due;
        // Only forward laying swaps the due segment for one of its listTerrainRan; a backward run
        // takes the list as it stands.
        if (runFront == 1) {
            const std::vector<std::string>& ran = due->listTerrainRan;
            int choice = -1;
            // Codes left over from a restart record decide before chance does, so a restarted run
            // gets the same swaps again. A code that is not among the due segment's replacements
            // leaves choice at -1, and the due segment itself is laid.
            if (!listCodeTerrain.empty()) {
                const size_t semi = listCodeTerrain.find(';');
                const std::string_view first = std::string_view(listCodeTerrain).substr(0, semi);
                for (size_t i = 0; i < ran.size(); ++i)
                    if (ran[i] == first) { choice = static_cast<int>(i); break; }
                // first looks into this string, so the erase must follow the search. "A;B" becomes
                // "B"; a last code without a semicolon leaves the string empty, and from then on
                // the random draw decides.
                listCodeTerrain.erase(0, semi == std::string::npos ? std::string::npos : semi + 1);
            } else {
                const int r = Random::Range(0, 100);
                if (!ran.empty() && r < due->percentRan) choice = Random::Range(0, static_cast<int>(ran.size()));
            }
            if (choice >= 0) {
                const std::string& want = ran[static_cast<size_t>(choice)];
                TerrainInformation* found = nullptr;
                // Takes a hidden instance from behind the current position first, then from beyond
                // the window. Only this loop needs the window test, because the window can wrap:
                // at position 8 of 10 with a front of 4 it covers 8, 9, 0 and 1. If neither loop
                // finds one, the due segment stays.
                for (int i = 0; i < runCodeTerrain && !found; ++i) {
                    TerrainInformation* t = scene->listTerrain[static_cast<size_t>(i)].get();
                    if (t && !Shown(t) && t->codeTerrain == want && !InUpcomingWindow(i, n)) found = t;
                }
                for (int i = runCodeTerrain + maxShowTerrainFront; i < n && !found; ++i) {
                    TerrainInformation* t = scene->listTerrain[static_cast<size_t>(i)].get();
                    if (t && !Shown(t) && t->codeTerrain == want) found = t;
                }
                if (found) inst = found;
            }
        }
        // Never lay a segment that is still on the track: take a free copy of the same segment,
        // or step over this position.
        if (Shown(inst)) inst = FindFreeInstance(*scene, inst->codeTerrain, n);
        if (!inst) {
            runCodeTerrain += runFront;
            continue;
        }
        Place(inst, handleSafe);
        runCodeTerrain += runFront;
        return;
    }
}

// Turns a finished backward run into a forward one. Backward laying added segments at ever lower
// z, so reversing the list puts the lowest in front again, where the forward branch of LateUpdate
// looks for the one to retire. With positions 0 to 4 on the track, the next to lay is 5, the size
// of the list.
void TerrainController::EndBackward(bool handleSafe) {
    runCodeTerrain = static_cast<int>(listShowTerrain.size());
    std::reverse(listShowTerrain.begin(), listShowTerrain.end());
    // A pending step is cancelled before the saved speed comes back, so it cannot add to it.
    CancelInvoke("UpdateSpeedBack");
    Modules::speedGame = oldSpeedGame;
    Modules::startBonusRoad = true;
    // Must be 1 before the laying below, or Place would put the new segment on the wrong side of
    // the last one.
    runFront = 1;
    AddNewTerrain(handleSafe);
    TrackHooks::showMessageBonusRoad(2);
}

// ---------------------------------------------------------------------------------------------
// Every frame
// ---------------------------------------------------------------------------------------------

void TerrainController::FormatScore(double score, std::string& out) {
    const double v = RoundHalfEven(score);
    char buf[32];
    // -0.0 passes v >= 0 but printf prints its sign, so the sign bit sends it to the general path.
    // Below 1e15 there are at most 15 digits, which fit both buffers.
    if (v >= 0 && !std::signbit(v) && v < 1e15) {
        // A whole number: its digits, zero-padded to seven, as "%07.0f" prints it, without
        // printf's float formatting every frame.
        auto n = static_cast<unsigned long long>(v);
        int len = 0;
        char digits[20];
        // The digits come out last first, and the do loop gives 0 its one digit. For 1234 the
        // array holds 4, 3, 2, 1; three zeros go in front and the result is 0001234.
        do {
            digits[len++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n);
        int k = 0;
        for (int pad = len; pad < 7; ++pad) buf[k++] = '0';
        while (len) buf[k++] = digits[--len];
        out.assign(buf, static_cast<size_t>(k));
        return;
    }
    std::snprintf(buf, sizeof buf, "%07.0f", v < 0 ? 0.0 : v);
    out.assign(buf);
}

void TerrainController::LateUpdate() {
    const StatusGame status = Modules::statusGame;
    if (status == StatusGame::over && !Modules::runGameOverEffect) {
        // Without a front segment there is nothing to measure the slide by, so the effect counts
        // as finished at once.
        if (listShowTerrain.empty() || !listShowTerrain.front()) {
            Modules::runGameOverEffect = true;
            return;
        }
        // The start is noted once. Later frames add speedEffect to every shown segment until the
        // front one has moved more than distanEffect from here.
        if (!Modules::getPointFirst) {
            Modules::getPointFirst = true;
            pointFirst = ZOf(listShowTerrain.front().get());
        }
        for (auto& r : listShowTerrain)
            if (TerrainInformation* t = r.get()) t->transform().localPosition.z += speedEffect;
        if (ZOf(listShowTerrain.front().get()) > pointFirst + distanEffect) Modules::runGameOverEffect = true;
        return;
    }
    if (status != StatusGame::play && status != StatusGame::bonusEffect) return;
    if (listShowTerrain.empty()) return;
    const GameObject* bgBonus = Modules::panelBGEffectBonus.get();
    // While the bonus panel is up the track stands still and no score is added, until
    // runAffterDownBonus is set.
    if (bgBonus && bgBonus->activeInHierarchy() && !Modules::runAffterDownBonus) return;

    // The distance covered in this frame. The score below is built from the same value, so it
    // follows the track rather than the clock.
    const float d = numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * Engine::Get().time.deltaTime;
    for (auto& r : listShowTerrain)
        if (TerrainInformation* t = r.get()) t->transform().localPosition.z -= d * static_cast<float>(runFront);

    if (runFront == 1) {
        TerrainInformation* first = listShowTerrain.front().get();
        // Retires the front segment once its far end is destanShowMore behind 0: 40 long with a
        // margin of 10, it goes when its centre reaches -30. It is switched off before the laying,
        // so it already counts as free and can be laid again at once. A lost reference is dropped
        // in the same way.
        if (!first || ZOf(first) <= -0.5f * first->lengthTerrain - destanShowMore) {
            if (first) first->gameObject()->SetActive(false);
            listShowTerrain.erase(listShowTerrain.begin());
            AddNewTerrain(true);
        }
    } else {
        TerrainInformation* last = listShowTerrain.back().get();
        // Backwards the last entry has the lowest z and moves up. When its centre reaches
        // -destanShowMore, the front entry, by then farthest ahead, makes room for another one at
        // the low end.
        if (!last || ZOf(last) >= -destanShowMore) {
            if (TerrainInformation* first = listShowTerrain.front().get()) first->gameObject()->SetActive(false);
            listShowTerrain.erase(listShowTerrain.begin());
            AddNewTerrain(true);
        }
    }

    // Neither the tutorial nor a backward run scores. For a distance of 0.5, pointBySpeed 2 and a
    // multiplier of 3, a frame adds 3 points. runFront is read after the laying, which may just
    // have turned the run forwards.
    if (Modules::gameGuide != "YES" && runFront != -1)
        Modules::scorePlayer += d * pointBySpeed * static_cast<float>(Modules::xPointPlayer);
    if (Label* label = Modules::textScorePlay.get()) {
        // The text follows the rounded score only: formatted again when that changes.
        const uint64_t shown = std::bit_cast<uint64_t>(RoundHalfEven(Modules::scorePlayer));
        // The empty test forces the first formatting, whatever scoreShown_ starts as.
        if (shown != scoreShown_ || scoreText_.empty()) {
            FormatScore(Modules::scorePlayer, scoreText_);
            scoreShown_ = shown;
        }
        if (label->text != scoreText_) label->text.assign(scoreText_);
    }
    UpdateRivalMarker();
}

static std::string UpperAscii(std::string s) {
    // toupper is undefined for negative values, which a plain char can hold in a UTF-8 name, hence
    // the cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Treats the three rival lists as one stack: the last entry is the rival being chased, and the one
// before it follows when the score reaches totalScoreNow. Until then only the remaining points are
// written.
void TerrainController::UpdateRivalMarker() {
    GameObject* panel = Modules::panelHighScoreNow.get();
    if (!panel || !panel->activeInHierarchy()) return;
    GameObject* avatarObj = panel->Find("Avatar");
    GameObject* nameObj = panel->Find("TextHighScore");
    Image* avatar = avatarObj ? avatarObj->GetComponent<Image>() : nullptr;
    Label* name = nameObj ? nameObj->GetComponent<Label>() : nullptr;

    if (Modules::scorePlayer < Modules::totalScoreNow) {
        if (Label* label = Modules::textHighScore.get()) {
            const double left = RoundHalfEven(static_cast<double>(Modules::totalScoreNow) - Modules::scorePlayer);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.0f", left);
            if (label->text != buf) label->text.assign(buf);
        }
        return;
    }
    auto& avatars = Modules::fbAvatarEnemy;
    auto& names = Modules::fbNameEnemy;
    auto& scores = Modules::fbHighScore;
    // The shortest list sets the count, so an entry that lacks a picture, a name or a score is
    // never read. The resizes below bring the three back to equal length.
    const size_t listed = std::min({avatars.size(), names.size(), scores.size()});
    // Copied before the picture is replaced below, because the effect shows the rival who was just
    // passed.
    const std::string sprite = avatar ? avatar->sprite : std::string();
    if (listed >= 1) {
        CreateEffectAvatar(sprite, name ? name->text : std::string());
        if (listed == 1) {
            panel->SetActive(false);
        } else {
            if (avatar) avatar->sprite = Modules::iconAvatarNull;
            // With three rivals listed, entry 2 has been passed and entry 1 comes up. Cutting the
            // lists to two makes entry 1 the last again, as the next call expects.
            const size_t prev = listed - 2;
            LoadImage(avatars[prev]);
            if (name) name->text = UpperAscii(names[prev]);
            Modules::totalScoreNow = scores[prev];
        }
        avatars.resize(listed - 1);
        names.resize(listed - 1);
        scores.resize(listed - 1);
    } else {
        // The index is clamped because it goes straight into the text table. With no rival left
        // the effect carries that text, and switching the panel off ends further calls at the
        // first test.
        const int lang = std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1);
        CreateEffectAvatar(sprite, AllLanguages::playHighScore[static_cast<size_t>(lang)]);
        panel->SetActive(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Speed ramp, scenes, bonus road, rebuild
// ---------------------------------------------------------------------------------------------

void TerrainController::UpdateSpeedMap() {
    // Outside play the speed stays as it is, but the timer is set again, so the ramp goes on when
    // play resumes.
    if (Modules::statusGame != StatusGame::play) {
        Invoke("UpdateSpeedMap", &TerrainController::UpdateSpeedMap, timeChangeSpeed);
        return;
    }
    // Ends the ramp by not calling itself again. With a maximum of 10 and steps of 0.5, a speed of
    // 9.8 becomes 10.3, and the next call sets it to 10 and stops.
    if (Modules::speedGame > Modules::maxSpeedGame) {
        Modules::speedGame = Modules::maxSpeedGame;
        return;
    }
    Modules::speedGame += stepSpeedMove;
    Invoke("UpdateSpeedMap", &TerrainController::UpdateSpeedMap, timeChangeSpeed);
}

void TerrainController::UpdateSpeedBack() {
    // The acceleration belongs to the backward part only; once it has ended the speed that was
    // restored must stay.
    if (runFront != -1) return;
    // Starting from 0 with nothing else changing the speed, it takes 14 calls, 3.25 seconds from
    // first to last, and stops at 10.5, the first value not below 10.
    Modules::speedGame += 0.75f;
    if (Modules::speedGame < 10.0f) Invoke("UpdateSpeedBack", &TerrainController::UpdateSpeedBack, 0.25f);
}

void TerrainController::SetNewScene(int indexScene) {
    if (GameObject* city = Modules::panelFakeCity.get()) city->SetActive(true);
    runFront = 1;
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    // Emptied before the laying, so the old instances count as free and the first new segment goes
    // to pointCodeTerrain instead of joining the old track.
    HideShown();
    const int entered = indexScenesNow;
    int scene = indexScene;
    // Coming back from a bonus scene, the scene that was left wins over the argument. It is used
    // once: the -1 lets the next call follow its argument again.
    if (oldIndexScenesNow != -1) {
        scene = oldIndexScenesNow;
        oldIndexScenesNow = -1;
    }
    if (scene < 0) {
        // Draw until another normal scene comes up; with no other one, rebuild the current scene.
        const bool other = std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(),
                                       [entered](int s) { return s != entered; });
        scene = entered;
        if (other) {
            do {
                scene = listIndexScenesNormal[static_cast<size_t>(
                    Random::Range(0, static_cast<int>(listIndexScenesNormal.size())))];
            } while (scene == entered);
        }
    }
    indexScenesNow = scene;
    pointCodeTerrain = 0.0f;
    // Leftover codes of a restart record belong to the scene before and must not steer the swaps
    // in this one.
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(true);
}

void TerrainController::SetBonusScene() {
    if (GameObject* city = Modules::panelFakeCity.get()) city->SetActive(false);
    maxShowTerrainFront = originMaxShowFront + 1;
    maxShowTerrainBack = originMaxShowBack + 1;
    // Saved before it is set to 0; EndBackward puts it back. The track then stands until
    // UpdateSpeedBack starts to add speed.
    oldSpeedGame = Modules::speedGame;
    Modules::speedGame = 0.0f;
    runFront = -1;
    HideShown();
    // Has to be saved before the draw below overwrites it, since SetNewScene returns to this
    // scene.
    oldIndexScenesNow = indexScenesNow;
    if (!listIndexScenesBonus.empty())
        indexScenesNow = listIndexScenesBonus[static_cast<size_t>(
            Random::Range(0, static_cast<int>(listIndexScenesBonus.size())))];
    const ListUseTerrain* scene = SceneInstances(indexScenesNow);
    // A backward run starts at the last position and counts down. For a missing or empty scene the
    // value does not matter, because AddNewTerrain returns before using it.
    runCodeTerrain = scene ? static_cast<int>(scene->listTerrain.size()) - 1 : 0;
    pointCodeTerrain = 0.0f;
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainBack; ++i) AddNewTerrain(true);
    // A scene shorter than its backward run has already turned forwards and restored the speed.
    if (runFront == -1) Invoke("UpdateSpeedBack", &TerrainController::UpdateSpeedBack, Modules::timeShowChest);
}

void TerrainController::ResetTerrain() {
    FindPool();
    // Timers of the run before are stopped first. A second UpdateSpeedMap chain beside the one
    // started below would raise the speed twice per interval.
    CancelInvoke("UpdateSpeedBack");
    CancelInvoke("UpdateSpeedMap");
    // Without this, a run that ended on a bonus road would make the next SetNewScene return to its
    // old scene.
    oldIndexScenesNow = -1;
    if (GameObject* city = Modules::panelFakeCity.get()) city->SetActive(true);
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    // The restart place is read back from Modules: scene, list position, z of the first segment
    // and the codes to lay. All of it must be in place before the first AddNewTerrain.
    indexScenesNow = Modules::indexTypeTerrain;
    runCodeTerrain = Modules::indexRunTerrain;
    pointCodeTerrain = Modules::pointRunTerrain;
    listCodeTerrain = Modules::listCodeTerrain;
    runFront = 1;
    HideShown();
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(i != 0);
    Invoke("UpdateSpeedMap", &TerrainController::UpdateSpeedMap, timeChangeSpeed);
}

// ---------------------------------------------------------------------------------------------
// Restart record
// ---------------------------------------------------------------------------------------------

void TerrainController::GetListCodeTerrainNow() {
    listCodeTerrain.clear();
    for (size_t i = 0; i < listShowTerrain.size(); ++i) {
        const TerrainInformation* t = listShowTerrain[i].get();
        // Writes the form that AddNewTerrain takes apart. A lost segment leaves an empty field, as
        // in "A;;C", so the codes after it keep their positions.
        if (i) listCodeTerrain += ';';
        if (t) listCodeTerrain += t->codeTerrain;
    }
}

// Works out where a restart should begin: x is the scene, y the list position, z the place of the
// first segment and w the hero's ground value. Outside the normal scenes it returns the default
// record. It also refills or empties listCodeTerrain, which AddNewTerrain reads, so a call during
// play would steer the next layings.
PointRunTerrain TerrainController::GetPointRunTerrain() {
    if (std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScenesNow) ==
        listIndexScenesNormal.end())
        return {};
    const ListUseTerrain* scene = SceneInstances(indexScenesNow);
    const int n = scene ? static_cast<int>(scene->listTerrain.size()) : 0;
    PointRunTerrain p;
    p.x = static_cast<float>(indexScenesNow);
    // runCodeTerrain is one past the last position laid, so taking off the window gives the first
    // one shown: 9 with a window of 4 gives 5. A negative result wraps: 2 of 10 gives -2 and then
    // 8, while the tutorial wraps round the window instead.
    p.y = static_cast<float>(runCodeTerrain - maxShowTerrainFront);
    if (p.y < 0) p.y += static_cast<float>(Modules::gameGuide == "YES" ? maxShowTerrainFront : n);
    p.w = TrackHooks::heroGroundNear();
    listCodeTerrain.clear();

    const TerrainInformation* s0 = listShowTerrain.size() > 0 ? listShowTerrain[0].get() : nullptr;
    const TerrainInformation* s1 = listShowTerrain.size() > 1 ? listShowTerrain[1].get() : nullptr;
    if (!s0 || !s1) {
        p.z = s0 ? ZOf(s0) : 0.0f;
        GetListCodeTerrainNow();
        return p;
    }
    // The exact place is kept when both leading segments have supportMenu, or when only the first
    // has it and the second still begins at least destanShowMore ahead of 0: 40 long with a margin
    // of 10, its centre must be at 30 or more.
    if ((s0->supportMenu && s1->supportMenu) ||
        (s0->supportMenu && !s1->supportMenu && ZOf(s1) >= 0.5f * s1->lengthTerrain + destanShowMore)) {
        p.z = ZOf(s0);
        GetListCodeTerrainNow();
        return p;
    }
    // The second segment is too close to keep the exact place, so the restart begins with the
    // first one centred at 0.
    if (s0->supportMenu) {
        p.y = static_cast<float>(RoundHalfEven(p.y));
        GetListCodeTerrainNow();
        p.z = 0;
        p.w = 0;
        return p;
    }
    const int from = static_cast<int>(RoundHalfEven(p.y)) - 1;
    int found = -1;
    // The first segment cannot open a run, so the list is walked back to the nearest one with
    // supportMenu. The min keeps the start inside the list; without a scene n is 0, the loop does
    // not run and scene is not read. listCodeTerrain stays empty here, so the swaps are drawn
    // afresh.
    for (int i = std::min(from, n - 1); i >= 0; --i) {
        const TerrainInformation* t = scene->listTerrain[static_cast<size_t>(i)].get();
        if (t && t->supportMenu) { found = i; break; }
    }
    p.y = static_cast<float>(found);
    p.z = 0;
    p.w = 0;
    return p;
}

// ---------------------------------------------------------------------------------------------
// Rival marker effects
// ---------------------------------------------------------------------------------------------

void TerrainController::LoadImage(const std::string& url) {
    const float now = static_cast<float>(Engine::Get().time.time);
    // Requests less than 0.2 seconds after the last accepted one are dropped. An oldTimeLoad of 0
    // means there was none yet, so the first goes through even right after the start.
    if (now - oldTimeLoad < 0.2f && oldTimeLoad != 0.0f) return;
    oldTimeLoad = now;
    if (url == "Null") return;
    TrackHooks::downloadAvatar(url, [](const std::string& sprite) {
        // The panel is looked up again and nothing is captured, because the picture may arrive
        // after the panel or this controller has gone.
        GameObject* panel = Modules::panelHighScoreNow.get();
        GameObject* av = panel ? panel->Find("Avatar") : nullptr;
        if (Image* img = av ? av->GetComponent<Image>() : nullptr) img->sprite = sprite;
    });
}

void TerrainController::CreateEffectAvatar(const std::string& sprite, const std::string& name) {
    const float now = static_cast<float>(Engine::Get().time.time);
    if (now - oldTimeEffect < 0.2f && oldTimeEffect != 0.0f) return;
    oldTimeEffect = now;
    const GameObject* tpl = effectAvatar.get();
    if (!tpl) return;
    GameObject* fx = GameObject::Instantiate(tpl, Vec3{}, Vec3{}, nullptr);
    if (!fx) return;
    // Instantiate was given zero vectors, so the template's own local values are written back, and
    // only after the parent is set.
    const Vec3 lp = tpl->transform().localPosition, le = tpl->transform().localEulerAngles,
               ls = tpl->transform().localScale;
    if (GameObject* parent = containEffectAvatar.get()) fx->SetParent(parent, false);
    fx->transform().localPosition = lp;
    fx->transform().localEulerAngles = le;
    fx->transform().localScale = ls;
    if (GameObject* a = fx->Find("Avatar"))
        if (Image* img = a->GetComponent<Image>()) img->sprite = sprite;
    if (GameObject* t = fx->Find("TextHighScore"))
        if (Label* l = t->GetComponent<Label>()) l->text = name;
    // The copy goes away by itself after a second, so no reference to it is kept.
    GameObject::Destroy(fx, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Diagnostics
// ---------------------------------------------------------------------------------------------

std::string TerrainController::CheckShownWindow() const {
    // Returns the first broken rule as text, or an empty string: each entry is present, switched
    // on, shown once and touches its neighbour.
    for (size_t i = 0; i < listShowTerrain.size(); ++i) {
        const TerrainInformation* t = listShowTerrain[i].get();
        if (!t) return "shown slot " + std::to_string(i) + " is empty";
        if (!t->gameObject()->activeInHierarchy()) return "shown segment " + t->codeTerrain + " is switched off";
        for (size_t j = 0; j < i; ++j)
            if (listShowTerrain[j].get() == t) return "segment " + t->codeTerrain + " is shown twice";
        if (i > 0) {
            const TerrainInformation* p = listShowTerrain[i - 1].get();
            // The distance is taken without its sign, so the check holds for a track laid
            // backwards too. The tolerance is one percent of the wanted distance but at least
            // 0.01: for 40 it is 0.4.
            const float gap = std::fabs(ZOf(t) - ZOf(p));
            const float want = 0.5f * (p->lengthTerrain + t->lengthTerrain);
            if (std::fabs(gap - want) > 1e-2f * std::max(1.0f, want))
                return "segments " + p->codeTerrain + " and " + t->codeTerrain + " are " + std::to_string(gap) +
                       " apart instead of " + std::to_string(want);
        }
    }
    return {};
}

}  // namespace glacier
