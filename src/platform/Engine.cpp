#include "platform/Engine.h"

#include <algorithm>

namespace glacier {

Engine::Engine() {
    // The lists a frame fills start with room for a busy scene, so a run reaching a new high of
    // enabled components, timers or garbage grows nothing in the middle of a frame.
    fixedList_.reserve(4096);
    updateList_.reserve(4096);
    lateList_.reserve(4096);
    pendingStart_.reserve(1024);
    garbageOwners_.reserve(1024);
    garbageScratch_.reserve(1024);
    timers_.reserve(512);
    tasks_.reserve(128);
    delayedDestroys_.reserve(256);
}

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

double EngineGameTime() { return Engine::Get().time.time; }
double EngineUnscaledTime() { return Engine::Get().time.unscaledTime; }

std::string_view Engine::Intern(std::string_view name) {
    // Names live in one block of characters reserved up front, found through an open-addressed
    // table of views: interning a name seen for the first time in the middle of a run takes no
    // heap allocation. A game has a few hundred timer names; past the block's room they go to a
    // set.
    constexpr size_t kSlots = 4096, kChars = 64 * 1024;
    static std::string_view* slots = new std::string_view[kSlots]();
    static char* chars = new char[kChars];
    static size_t used = 0, count = 0;
    static std::set<std::string, std::less<>> overflow;
    const size_t hash = std::hash<std::string_view>{}(name);
    for (size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
        const std::string_view slot = slots[i];
        if (slot.data() == nullptr) {
            if (count + 1 >= kSlots / 2 || used + name.size() > kChars) break;
            std::copy(name.begin(), name.end(), chars + used);
            slots[i] = std::string_view(chars + used, name.size());
            used += name.size();
            ++count;
            return slots[i];
        }
        if (slot == name) return slot;
    }
    auto it = overflow.find(name);
    if (it == overflow.end()) it = overflow.emplace(name).first;
    return *it;
}

void Engine::Reset() {
    for (auto& t : tasks_)
        if (t.handle) t.handle.destroy();
    tasks_.clear();
    timers_.clear();
    delayedDestroys_.clear();
    // Destroy everything, persistent objects included.
    auto roots = roots_;
    for (auto& r : roots) r->MarkDestroyed();
    roots_.clear();
    fixedList_.clear();
    updateList_.clear();
    lateList_.clear();
    pendingStart_.clear();
    garbageOwners_.clear();
    rootsGarbage_ = false;
    roots.clear();
    sceneBuilders_.clear();
    sceneName_.clear();
    pendingScene_.clear();
    fixedAccumulator_ = 0;
    garbage_ = false;
    quitRequested = false;
    time = Time{};
    for (auto* s : systems_) s->Reset();
}

std::shared_ptr<GameObject> Engine::TakeRoot(GameObject* obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [obj](auto& p) { return p.get() == obj; });
    if (it == roots_.end()) return nullptr;
    auto keep = std::move(*it);
    roots_.erase(it);
    return keep;
}

void Engine::RegisterScene(const std::string& name, std::function<void()> builder) {
    sceneBuilders_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) { pendingScene_ = name; }

void Engine::LoadSceneNow(const std::string& name) {
    pendingScene_.clear();
    for (size_t i = 0; i < roots_.size(); ++i)
        if (!roots_[i]->persistent_) roots_[i]->MarkDestroyed();
    CollectGarbage();
    sceneName_ = name;
    auto it = sceneBuilders_.find(name);
    if (it != sceneBuilders_.end()) it->second();
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    if (obj->parent_) obj->SetParent(nullptr, true);
    obj->persistent_ = true;
}

static GameObject* FindIn(GameObject* o, std::string_view name) {
    if (o->IsDestroyed()) return nullptr;
    if (o->name == name) return o;
    for (int i = 0; i < o->childCount(); ++i)
        if (GameObject* f = FindIn(o->GetChild(i), name)) return f;
    return nullptr;
}

GameObject* Engine::FindObject(std::string_view name) const {
    for (auto& r : roots_)
        if (GameObject* f = FindIn(r.get(), name)) return f;
    return nullptr;
}

GameObject* Engine::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (!r->IsDestroyed() && r->name == name) return r.get();
    return nullptr;
}

void Engine::AddSystem(EngineSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void Engine::RemoveSystem(EngineSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

void Engine::Renew(Component& c) {
    if (c.isActiveAndEnabled()) return;  // in the phase lists: its place there must not change
    Register(&c);
    c.awoken_ = c.started_ = c.enableCalled_ = false;
}

void Engine::Renew(GameObject& inactive) {
    if (inactive.activeInHierarchy()) return;
    for (auto& c : inactive.components())
        if (c && !c->IsDestroyed()) Renew(*c);
    for (int i = 0; i < inactive.childCount(); ++i)
        if (GameObject* child = inactive.GetChild(i); child && !child->IsDestroyed()) Renew(*child);
}

void Engine::Register(Component* c) {
    c->order_ = nextOrder_++;
    c->phases_ = c->Phases();
}

namespace {

std::vector<Engine::PhaseEntry>::iterator FindOrder(std::vector<Engine::PhaseEntry>& list, uint64_t order) {
    return std::lower_bound(list.begin(), list.end(), order,
                            [](const Engine::PhaseEntry& e, uint64_t o) { return e.order < o; });
}

}  // namespace

void Engine::Enabled(Component* c) {
    ++sceneVersion_;
    if (!c->started_) pendingStart_.push_back(c);
    if (!c->phases_) return;
    for (auto [bit, list] : {std::pair{Component::kPhaseFixed, &fixedList_}, std::pair{Component::kPhaseUpdate, &updateList_},
                             std::pair{Component::kPhaseLate, &lateList_}}) {
        if (!(c->phases_ & bit)) continue;
        auto it = FindOrder(*list, c->order_);
        if (it != list->end() && it->c == c) continue;
        list->insert(it, {c->order_, c});
    }
    ++listChanges_;
}

void Engine::Disabled(Component* c) {
    ++sceneVersion_;
    if (!c->phases_) return;
    for (auto [bit, list] : {std::pair{Component::kPhaseFixed, &fixedList_}, std::pair{Component::kPhaseUpdate, &updateList_},
                             std::pair{Component::kPhaseLate, &lateList_}}) {
        if (!(c->phases_ & bit)) continue;
        auto it = FindOrder(*list, c->order_);
        if (it != list->end() && it->c == c) list->erase(it);
    }
    ++listChanges_;
}

void Engine::NoteGarbage(GameObject* obj) {
    garbage_ = true;
    if (!obj) rootsGarbage_ = true;
    else garbageOwners_.push_back(obj->self_);
}

// Steps the components of a phase list in creation order. A step may enable, disable, create or
// destroy components: those created during the pass wait for the next one, those enabled during
// it join it when they come later in creation order, those disabled leave it at once.
template <class F>
void Engine::StepPhase(const std::vector<PhaseEntry>& list, F&& step) {
    const uint64_t limit = nextOrder_;
    size_t i = 0;
    while (i < list.size()) {
        const PhaseEntry e = list[i];
        if (e.order >= limit) break;
        const uint64_t changes = listChanges_;
        step(e.c);
        if (changes == listChanges_) {
            ++i;
            continue;
        }
        i = static_cast<size_t>(std::upper_bound(list.begin(), list.end(), e.order,
                                                 [](uint64_t o, const PhaseEntry& x) { return o < x.order; }) -
                                list.begin());
    }
}

void Engine::EnsureStarted(Component* c) {
    if (c->started_ || !c->isActiveAndEnabled()) return;
    c->started_ = true;
    c->Start();
}

void Engine::StartPending() {
    // Start may enable further components, which join the end of the list.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c->destroyed_ && c->enableCalled_) EnsureStarted(c);
    }
    pendingStart_.clear();
}

void Engine::Frame(double frameSeconds) {
    Time& t = time;
    inFrame_ = true;
    t.unscaledDeltaTime = static_cast<float>(frameSeconds);
    t.unscaledTime += frameSeconds;
    double dt = std::min(frameSeconds, static_cast<double>(t.maximumDeltaTime)) * t.timeScale;
    t.deltaTime = static_cast<float>(dt);
    t.smoothDeltaTime = t.smoothDeltaTime * 0.8f + static_cast<float>(frameSeconds) * 0.2f;

    // Fixed steps: whatever whole steps the scaled time covers, up to the new frame time.
    fixedAccumulator_ += dt;
    constexpr double kStep = 1.0 / Time::stepsPerSecond;
    while (fixedAccumulator_ + 1e-9 >= kStep) {
        fixedAccumulator_ -= kStep;
        t.fixedStepCount++;
        t.fixedTime = static_cast<double>(t.fixedStepCount) / Time::stepsPerSecond;
        t.inFixedStep = true;
        StartPending();
        StepPhase(fixedList_, [this](Component* c) {
            if (!c->enableCalled_ || c->destroyed_) return;
            EnsureStarted(c);
            if (c->enableCalled_ && !c->destroyed_) c->FixedUpdate();
        });
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep();
        t.inFixedStep = false;
    }
    t.time += dt;

    StartPending();
    StepPhase(updateList_, [this](Component* c) {
        if (!c->enableCalled_ || c->destroyed_) return;
        EnsureStarted(c);
        if (c->enableCalled_ && !c->destroyed_) c->Update();
    });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate();
    RunTimers();
    RunTasks();
    StepPhase(lateList_, [](Component* c) {
        if (c->started_ && c->enableCalled_ && !c->destroyed_) c->LateUpdate();
    });

    // Delayed destroys that are due.
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].first <= t.time) {
            auto w = delayedDestroys_[i].second.lock();
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
            if (auto* go = dynamic_cast<GameObject*>(w.get())) go->MarkDestroyed();
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
    CollectGarbage();
    if (!pendingScene_.empty()) LoadSceneNow(std::string(pendingScene_));
    t.frameCount++;
    inFrame_ = false;
}

void Engine::RunFrames(int count, double frameSeconds) {
    for (int i = 0; i < count && !quitRequested; ++i) Frame(frameSeconds);
}

void Engine::RunTimers() {
    // Fire due timers earliest first (ties in scheduling order); a callback may add or cancel timers.
    for (int guard = 0; guard < 10000; ++guard) {
        size_t best = timers_.size();
        for (size_t i = 0; i < timers_.size(); ++i) {
            const Timer& tm = timers_[i];
            if (tm.cancelled || tm.due > time.time + 1e-9) continue;
            if (best == timers_.size() || tm.due < timers_[best].due ||
                (tm.due == timers_[best].due && tm.seq < timers_[best].seq))
                best = i;
        }
        if (best == timers_.size()) break;
        Timer tm = timers_[best];
        if (tm.alive.expired() || tm.owner->IsDestroyed()) {
            timers_[best].cancelled = true;
            continue;
        }
        if (tm.rate > 0) {
            timers_[best].due += tm.rate;
            timers_[best].seq = timerSeq_++;
        } else {
            timers_[best].cancelled = true;
        }
        (tm.owner->*tm.fn)();
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const Timer& tm) { return tm.cancelled || tm.alive.expired(); }),
                  timers_.end());
}

void Engine::DestroyTask(size_t i) {
    if (tasks_[i].handle) tasks_[i].handle.destroy();
    tasks_.erase(tasks_.begin() + static_cast<long>(i));
}

void Engine::RunTasks() {
    for (size_t i = 0; i < tasks_.size();) {
        RunningTask& rt = tasks_[i];
        if (!rt.owner || rt.alive.expired() || rt.owner->IsDestroyed() ||
            !rt.owner->gameObject()->activeInHierarchy()) {
            DestroyTask(i);
            continue;
        }
        TaskWait& w = rt.handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case TaskWait::Kind::Frame: ready = time.frameCount > rt.frame; break;
            case TaskWait::Kind::Seconds: ready = time.time + 1e-9 >= w.until; break;
            case TaskWait::Kind::SecondsRealtime: ready = time.unscaledTime + 1e-9 >= w.until; break;
            case TaskWait::Kind::Until: ready = !w.condition || w.condition(); break;
        }
        if (!ready) { ++i; continue; }
        Task::Handle h = rt.handle;
        h.resume();  // may start new tasks (appended) and so move `rt`
        auto it = std::find_if(tasks_.begin(), tasks_.end(), [h](auto& x) { return x.handle == h; });
        if (it == tasks_.end()) { ++i; continue; }
        i = static_cast<size_t>(it - tasks_.begin());
        if (h.done()) {
            h.destroy();
            tasks_.erase(it);
            continue;
        }
        it->frame = time.frameCount;
        ++i;
    }
}

static void Prune(std::vector<std::shared_ptr<GameObject>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& o) { return o->IsDestroyed(); }), list.end());
}

void Engine::CollectGarbage() {
    if (!garbage_) return;
    garbage_ = false;
    // Destroyed components have left the phase lists already; only the start queue may hold some.
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return c->IsDestroyed(); }),
                        pendingStart_.end());
    for (auto& t : tasks_)
        if (t.owner && t.owner->IsDestroyed()) t.owner = nullptr;
    for (auto& tm : timers_)
        if (tm.owner->IsDestroyed()) tm.cancelled = true;
    // Drop destroyed components and subtrees from the objects that lost them; the shared pointers
    // free them. Owners that are destroyed themselves go with their own owner, so they are left
    // out before anything is freed.
    garbageScratch_.clear();
    for (auto& w : garbageOwners_)
        if (auto o = w.lock(); o && !o->IsDestroyed()) garbageScratch_.push_back(std::move(o));
    garbageOwners_.clear();
    for (auto& owner : garbageScratch_) {
        auto* o = static_cast<GameObject*>(owner.get());
        o->components_.erase(std::remove_if(o->components_.begin(), o->components_.end(),
                                            [](auto& c) { return c->IsDestroyed(); }),
                             o->components_.end());
        Prune(o->children_);
    }
    garbageScratch_.clear();
    if (rootsGarbage_) {
        // Destroyed roots are freed once the list no longer holds them.
        rootsGarbage_ = false;
        for (auto& r : roots_)
            if (r->IsDestroyed()) garbageScratch_.push_back(r);
        Prune(roots_);
        garbageScratch_.clear();
    }
}

}  // namespace glacier
