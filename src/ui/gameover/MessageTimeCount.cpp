/*
 * Counts down in real time, then lets the stopped game clock run again. StartCount puts a copy of
 * the template under the dialog and hands it the start number and the dialog to hide. From then on
 * the copy counts by itself in a coroutine and clears itself away at zero.
 */
#include "ui/gameover/MessageTimeCount.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Task.h"
#include "ui/gameover/LabelText.h"

namespace glacier {

void MessageTimeCount::StartCount() {
    gameover::SetLangText(textStartIn.get(), AllLanguages::playStartIn, 0);
    const GameObject* templ = effectTimeShow.get();
    if (!templ) return;
    GameObject* counter = GameObject::Instantiate(templ, gameObject());
    counter->transform().localPosition = pointShow;
    counter->transform().localEulerAngles = Vec3::zero();
    if (UpdateCountTime* count = counter->GetComponent<UpdateCountTime>()) {
        count->parentMe = gameObject();
        count->timeBegin = numberBegin;
    }
    counter->SetActive(true);
}

void UpdateCountTime::Start() {
    if (!myText) myText = gameObject()->GetComponent<Label>();
    ShowNumber();
    StartCoroutine(Count());
}

void UpdateCountTime::ShowNumber() {
    if (Label* l = myText.get()) l->text = std::to_string(timeBegin);
}

Task UpdateCountTime::Count() {
    while (!done_) {
        co_await WaitForSecondsRealtime{stepSeconds};
        UpdateValueCount();
    }
}

// From 3, the steps show 2, 1 and 0, and the third restarts the clock. done_ makes later calls do
// nothing and ends the loop in Count.
void UpdateCountTime::UpdateValueCount() {
    if (done_) return;
    timeBegin -= 1;
    ShowNumber();
    if (timeBegin > 0) return;
    done_ = true;
    Engine::Get().time.timeScale = 1.0f;
    if (GameObject* dialog = parentMe.get()) dialog->SetActive(false);
    GameObject::Destroy(gameObject());
}

}  // namespace glacier
