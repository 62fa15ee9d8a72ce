/*
 * Switches components on and off and files their timers and coroutines in lists the engine holds,
 * tagged with their owner. Cancelling marks entries without erasing them, so the lists keep their
 * shape.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace glacier {

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    // On an inactive object just the flag changes, and no hook runs here.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (on && !enableCalled_) {
        // A component first enabled after its object became active has not been awoken yet; Awake
        // must come before OnEnable.
        if (!awoken_) { awoken_ = true; Awake(); }
        enableCalled_ = true;
        Engine::Get().Enabled(this);
        OnEnable();
    } else if (!on && enableCalled_) {
        enableCalled_ = false;
        Engine::Get().Disabled(this);
        OnDisable();
    }
}

void Component::ScheduleInvoke(std::string_view name, Method fn, float delay, float rate) {
    Engine& eng = Engine::Get();
    // A negative delay counts as 0. Invoke passes a rate of -1, InvokeRepeating its own.
    eng.timers_.push_back({this, self_, Engine::Intern(name), fn, eng.time.time + std::max(0.0f, delay),
                           rate, eng.timerSeq_++, false});
}

void Component::CancelInvoke(std::string_view name) {
    for (auto& t : Engine::Get().timers_)
        if (t.owner == this && t.name == name) t.cancelled = true;
}

void Component::CancelInvoke() {
    for (auto& t : Engine::Get().timers_)
        if (t.owner == this) t.cancelled = true;
}

bool Component::IsInvoking(std::string_view name) const { return PendingInvokes(name) > 0; }

int Component::PendingInvokes(std::string_view name) const {
    int n = 0;
    for (auto& t : Engine::Get().timers_)
        if (t.owner == this && !t.cancelled && t.name == name) ++n;
    return n;
}

void Component::StartCoroutine(Task task) {
    Task::Handle h = task.release();
    if (!h) return;
    // release handed over the coroutine frame, so it must be destroyed here when it will not be
    // queued.
    if (h.done() || destroyed_) { h.destroy(); return; }
    Engine& eng = Engine::Get();
    eng.tasks_.push_back({this, self_, h, eng.inFrame() ? eng.time.frameCount : eng.time.frameCount - 1});
}

void Component::StopAllCoroutines() {
    // Clears the owner without destroying the frame, since a coroutine may call this while it is
    // running.
    for (auto& t : Engine::Get().tasks_)
        if (t.owner == this) t.owner = nullptr;
}

}  // namespace glacier
