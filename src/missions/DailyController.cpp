/*
 * Runs the dialogs that offer, accept and cancel the day's mission or challenge. StartShowMessage
 * either shows the record already in `use` or goes through GetValue to Receive, which stores a
 * valid reply in `offered`; GetNew then copies it to `use`, saves it and lets `reset` load the
 * run's progress from it. The base class holds this flow and reaches the two kinds of record only
 * through the Slot pointers and the virtual SetValueContent. Those pointers lead straight to
 * globals in Modules, so a write here is at once visible to the record functions that work on
 * them.
 */
#include "missions/DailyController.h"

#include "core/Modules.h"
#include "missions/DailyRecords.h"
#include "online/ScoreClient.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "ui/gameover/LabelText.h"

namespace glacier {

using gameover::SetLangText;

namespace {

// Set in Awake and cleared in OnDestroy, so Current() can return null and its callers have to
// allow for that.
MissionsController* currentMissions = nullptr;
ChallengeController* currentChallenge = nullptr;

void Show(GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
void Show(Label* label, bool on) {
    if (label) label->gameObject()->SetActive(on);
}

// Starts with one empty part and opens another at each semicolon, so empty fields are kept: "a;;b"
// gives "a", "" and "b", and an empty record gives a single empty string.
std::vector<std::string> Fields(const std::string& record) {
    std::vector<std::string> parts(1);
    for (char c : record)
        if (c == ';') parts.emplace_back();
        else parts.back().push_back(c);
    return parts;
}

}  // namespace

void DailyController::StartShowMessage(bool updateLanguages) {
    if (updateLanguages) UpdateLanguage();
    // Both paths start from the no-content look, which stays up during a fetch until Receive
    // replaces it. GetValue has to come later, because this call sets the state to Nothing and
    // GetValue moves it on to Fetching.
    HandleFailLoad();
    if (!slot_.use->empty()) {
        *slot_.autoGet = false;
        Show(textNoContent, false);
        Show(parentContent.get(), true);
        SetValueContent(*slot_.use);
        SetButton(true);
        state_ = State::Accepted;
        // Loads the run's progress from `use` again with nothing collected, so preparing the
        // dialog also restarts the count of an accepted record.
        slot_.reset();
        return;
    }
    GetValue();
}

void DailyController::UpdateLanguage() {
    SetLangText(textTitle, *slot_.title, 0);
    SetLangText(textInfo, *slot_.info, 1);
    SetLangText(textNote, *slot_.note, 1);
    SetLangText(textNoContent, *slot_.noContent, 0);
    // Hands the current flag back in, so the button is relabelled without changing what a press
    // does.
    SetButton(showingCancel_);
}

void DailyController::HandleFailLoad() {
    SetButton(false);
    Show(textNoContent, true);
    Show(parentContent.get(), false);
    state_ = State::Nothing;
}

void DailyController::GetValue() {
    state_ = State::Fetching;
    // The callback keeps this number by value while fetches_ moves on: if fetch 2 starts while
    // fetch 1 is still out, reply 1 arrives with 1 against 2 and is dropped.
    const uint64_t fetch = ++fetches_;
    StartCoroutine(online::FetchList(*slot_.url, {{"table", slot_.table}},
                                     [this, fetch](const std::string& reply) { Receive(fetch, reply); }));
}

void DailyController::Receive(uint64_t fetch, const std::string& reply) {
    // An older fetch answering late must not replace what a newer one brought.
    if (fetch != fetches_) return;
    // `offered` is written only after this test and the next, so a refused reply leaves its
    // earlier value in place.
    if (reply.empty() || reply == "null" || !slot_.valid(reply)) return HandleFailLoad();
    if (!*slot_.isNewDay && reply == *slot_.old) return HandleFailLoad();  // completed today
    *slot_.offered = reply;
    Show(textNoContent, false);
    Show(parentContent.get(), true);
    SetValueContent(reply);
    SetButton(false);
    state_ = State::Offered;
    // With autoGet set, the offer just shown is accepted within the same call, which leaves the
    // button on Cancel and the state on Accepted.
    if (*slot_.autoGet) GetNew();
}

// `reset` reads the accepted record from `use`, so the copy has to come before it. Clearing
// autoGet makes the automatic acceptance happen once: a later fetch, such as the one after a
// cancel, waits for the button.
void DailyController::GetNew() {
    if (slot_.offered->empty()) return;
    SetButton(true);
    *slot_.use = *slot_.offered;
    slot_.save();
    slot_.reset();
    *slot_.autoGet = false;
    state_ = State::Accepted;
}

void DailyController::ButtonApplyCancelClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // Cancelling saves the emptied `use` before it fetches, so the dropped record does not wait on
    // the reply to be gone from the save.
    if (showingCancel_) {
        SetButton(false);
        slot_.use->clear();
        slot_.save();
        GetValue();
        return;
    }
    // While a fetch is running or nothing is on offer, a press on Apply just closes the dialog.
    if (state_ != State::Offered) return ButtonCloseClick();
    GetNew();
}

// Only fires the closing trigger and does not deactivate the box itself; without a box or an
// animator, just the save and the sound happen.
void DailyController::ButtonCloseClick() {
    slot_.save();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (GameObject* box = messageBox.get())
        if (auto* animator = box->GetComponent<Animator>()) animator->SetTrigger("TriClose");
}

// Flag, caption and colour change together here, because ButtonApplyCancelClick chooses between
// cancelling and applying by the flag.
void DailyController::SetButton(bool cancel) {
    showingCancel_ = cancel;
    SetLangText(textApplyCancel, cancel ? AllLanguages::menuCancel : AllLanguages::menuApply, 0);
    if (imageButApplyCancel) imageButApplyCancel->color = cancel ? colorCancel : colorApply;
}

// ---- The dialog's box and the reward banner ----------------------------------------------------

void DailyDialog::OnEnable() {
    if (DailyController* c = controller.get()) c->UpdateLanguage();
}

void DailyDialog::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    DailyController* c = controller.get();
    GameObject* box = gameObject();
    auto* animator = box->GetComponent<Animator>();
    // Already closing: the back key has been answered.
    if (!c || (animator && animator->IsInState("Close"))) return;
    // A dialog built after this one and shown draws over it, and takes the back key first.
    if (GameObject* parent = box->parent()) {
        // Only siblings later in the child list can hold the key back: with children A, this box
        // and B, an active B with an Animator ends the method, while A is passed over because
        // `after` is still false.
        bool after = false;
        for (int i = 0; i < parent->childCount(); ++i) {
            GameObject* sibling = parent->GetChild(i);
            if (sibling == box) after = true;
            else if (after && sibling && !sibling->IsDestroyed() && sibling->activeSelf() &&
                     sibling->GetComponent<Animator>())
                return;
        }
    }
    c->ButtonCloseClick();
}

// Replaces the states of an animator the banner already has. Show, Hold and Hide follow one
// another, so the default hold gives 0.3 + 2 + 0.25 = 2.55 seconds in all. The states are in place
// before PopBanner is added, because its OnEnable plays "Show" by name.
PopBanner* PopBanner::AddTo(GameObject* banner, GameObject* target, float holdSeconds) {
    auto* a = banner->GetComponent<Animator>();
    if (!a) a = banner->AddComponent<Animator>();
    a->states = {
        {"Show", 0.3f, false, "Hold", {}, true, {0.6f, 0.6f, 1}, {1, 1, 1}, false},
        {"Hold", holdSeconds, false, "Hide", {}, false, {1, 1, 1}, {1, 1, 1}, false},
        {"Hide", 0.25f, false, "", {}, true, {1, 1, 1}, {0.6f, 0.6f, 1}, true},
    };
    a->transitions.clear();
    a->entryState = "Show";
    a->scaleTarget = target;
    return banner->AddComponent<PopBanner>();
}

void PopBanner::OnEnable() {
    // Shown again while it was still up: it pops in anew with the new reward.
    if (auto* a = gameObject()->GetComponent<Animator>()) a->Play("Show");
}

// ---- The mission ------------------------------------------------------------------------------

MissionsController::MissionsController()
    : DailyController({"MissionsVireo", &Modules::linkGetMissions, &Modules::dataMissionsUse,
                       &Modules::dataMissionsNew, &Modules::dataMissionsOld, &Modules::newMissions,
                       &Modules::autoGetMissions, &Modules::SaveDataMissions, &missions::ResetMissions,
                       [](const std::string& r) { return missions::ParseMission(r).has_value(); },
                       &AllLanguages::menuMissions, &AllLanguages::menuTitleMissions, &AllLanguages::menuNoteMissions,
                       &AllLanguages::menuNoMissions}) {}

MissionsController* MissionsController::Current() { return currentMissions; }
void MissionsController::Awake() { currentMissions = this; }
void MissionsController::OnDestroy() {
    // The comparison matters when a second controller has awoken before this one is destroyed: the
    // newer pointer must survive.
    if (currentMissions == this) currentMissions = nullptr;
}

// For "a;b;0;5;1;300" the icons are kinds[0] and icons[1], and the texts "x5" and "x300".
// ParseMission refuses negative kinds, so only the upper bounds are tested here; a kind past its
// list leaves the sprite as it was.
void MissionsController::SetValueContent(const std::string& record) {
    const auto f = Fields(record);
    if (f.size() != 6) return;
    const auto m = missions::ParseMission(record);
    if (!m) return;
    const auto& kinds = Modules::listMissions;
    if (iconRequire && m->kind < static_cast<int32_t>(kinds.size()))
        iconRequire->sprite = kinds[static_cast<std::size_t>(m->kind)].icon;
    if (numRequire) numRequire->text = "x" + f[3];
    const auto& icons = Modules::listIconBonus;
    if (iconResult && m->rewardKind < static_cast<int32_t>(icons.size()))
        iconResult->sprite = icons[static_cast<std::size_t>(m->rewardKind)];
    if (numResult) numResult->text = "x" + f[5];
}

// ---- The challenge ----------------------------------------------------------------------------

ChallengeController::ChallengeController()
    : DailyController({"ChallengeVireo", &Modules::linkGetChallenge, &Modules::dataChallengeUse,
                       &Modules::dataChallengeNew, &Modules::dataChallengeOld, &Modules::newChallenge,
                       &Modules::autoGetChallenge, &Modules::SaveDataChallenge, &missions::ResetChallenge,
                       [](const std::string& r) { return missions::ParseChallenge(r).has_value(); },
                       &AllLanguages::menuChallenge, &AllLanguages::menuTitleChallenge,
                       &AllLanguages::menuNoteChallenge, &AllLanguages::menuNoChallenge}) {}

ChallengeController* ChallengeController::Current() { return currentChallenge; }
void ChallengeController::Awake() { currentChallenge = this; }
void ChallengeController::OnDestroy() {
    if (currentChallenge == this) currentChallenge = nullptr;
}

void ChallengeController::SetValueContent(const std::string& record) {
    const auto f = Fields(record);
    // The size test keeps f[2], the word, in range; a record with another field count leaves the
    // label unchanged.
    if (f.size() == 5 && textValueText) textValueText->text = f[2];
}

}  // namespace glacier
