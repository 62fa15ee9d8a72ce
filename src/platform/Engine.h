#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace glacier {

/// Frame and fixed-step clocks. The fixed step is held as a whole rate of steps per second so
/// that "seconds to steps" is exact.
struct Time {
    static constexpr int stepsPerSecond = 50;
    static constexpr float fixedDeltaTime = 1.0f / stepsPerSecond;
    double time = 0;            // scaled game time, seconds since start
    double unscaledTime = 0;    // real time since start (not affected by timeScale)
    double fixedTime = 0;       // time of the last fixed step
    float deltaTime = 0;        // scaled time of this frame
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 1.0f / 60.0f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = 60;
    bool vSync = true;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

/// A system stepped by the engine besides components (physics-lite, animation, audio).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// After every component's FixedUpdate, once per fixed step.
    virtual void FixedStep() {}
    /// After Update, before timers and tasks, once per frame.
    virtual void AfterUpdate() {}
    /// At the very end of a frame.
    virtual void EndFrame() {}
    /// The engine was reset (tests); drop every reference.
    virtual void Reset() {}
};

/// The game loop: owns the scene graph, runs lifecycles, fixed steps, named timers, tasks, delayed
/// destruction and scene loading. One per process, reachable as Engine::Get().
class Engine {
public:
    static Engine& Get();
    /// Destroys every object and clears timers, tasks, scenes and clocks (used between tests).
    void Reset();

    Time time;

    /// Runs one frame of `frameSeconds` real time: fixed steps, Update, timers, tasks, LateUpdate,
    /// delayed destroys and a pending scene load.
    void Frame(double frameSeconds);
    /// Runs `count` frames of the default headless frame time (1/60 s).
    void RunFrames(int count, double frameSeconds = 1.0 / 60.0);

    // Scenes: a builder creates the scene's objects; loading happens at the end of the frame.
    void RegisterScene(const std::string& name, std::function<void()> builder);
    void LoadScene(const std::string& name);
    /// Loads at once (start-up and tests), replacing every non-persistent root.
    void LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    void DontDestroyOnLoad(GameObject* obj);

    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    /// First root (or descendant of a root) with that name, active or not.
    GameObject* FindObject(std::string_view name) const;
    /// First root with that name (not destroyed): for objects that are always roots, without
    /// walking every subtree.
    GameObject* FindRoot(std::string_view name) const;

    /// A pooled object taken out again: its components and its children's are renewed as a fresh
    /// clone's are (a new place in creation order; Awake, OnEnable and Start run again when it
    /// is next shown). Only for an object that is not active in the hierarchy.
    void Renew(GameObject& inactive);
    void Renew(Component& c);
    void AddSystem(EngineSystem* s);
    void RemoveSystem(EngineSystem* s);

    /// Interned copy of a timer name: the view stays valid for the process.
    static std::string_view Intern(std::string_view name);

    /// Number of pending named timers (diagnostics).
    size_t pendingTimers() const { return timers_.size(); }
    size_t runningTasks() const { return tasks_.size(); }
    bool quitRequested = false;
    /// One entry of a phase list: a component with its creation order, the list's sort key.
    struct PhaseEntry {
        uint64_t order;
        Component* c;
    };
    /// True while Frame() runs (tasks started outside a frame resume in the next one).
    bool inFrame() const { return inFrame_; }
    /// Grows whenever a component is enabled or disabled on an active object (activation,
    /// deactivation and destruction included) or an object changes its place in the tree: what is
    /// gathered from the live scene stays true while it is unchanged.
    uint64_t sceneVersion() const { return sceneVersion_; }
    /// Grows whenever an existing object changes its place in the tree (re-parented, or moved
    /// among its siblings): what is gathered by walking a subtree stays true while it is unchanged
    /// and nothing in the subtree was created, destroyed, switched on or off.
    uint64_t treeVersion() const { return treeVersion_; }

private:
    friend class GameObject;
    friend class Component;
    struct Timer {
        Component* owner;
        std::weak_ptr<Object> alive;
        std::string_view name;
        Component::Method fn;
        double due;
        float rate;
        uint64_t seq;
        bool cancelled;
    };
    struct RunningTask {
        Component* owner;
        std::weak_ptr<Object> alive;
        Task::Handle handle;
        int64_t frame;  // frame of the last resume: a task waiting a frame resumes in a later one
    };
    Engine();
    void Register(Component* c);
    /// A component became enabled on an active object (just before its OnEnable): it joins the
    /// lists of the phases it takes part in and starts before its next step if it never started.
    void Enabled(Component* c);
    /// A component stopped being enabled and active (disabled, deactivated or destroyed): it
    /// leaves the phase lists.
    void Disabled(Component* c);
    /// `obj` lost a child or a component: garbage collection prunes its lists (nullptr: the roots).
    void NoteGarbage(GameObject* obj);
    template <class F>
    void StepPhase(const std::vector<PhaseEntry>& list, F&& step);
    void StartPending();
    void AddRoot(std::shared_ptr<GameObject> obj) { roots_.push_back(std::move(obj)); }
    std::shared_ptr<GameObject> TakeRoot(GameObject* obj);
    void EnsureStarted(Component* c);
    void RunTimers();
    void RunTasks();
    void CollectGarbage();
    void DestroyTask(size_t i);

    std::vector<std::shared_ptr<GameObject>> roots_;
    // The enabled components on active objects that override FixedUpdate, Update or LateUpdate,
    // in creation order: a frame costs what is active, not what exists.
    std::vector<PhaseEntry> fixedList_;
    std::vector<PhaseEntry> updateList_;
    std::vector<PhaseEntry> lateList_;
    std::vector<Component*> pendingStart_;   // enabled since the last step and not yet started
    uint64_t nextOrder_ = 1;                 // creation order of the next component
    uint64_t listChanges_ = 0;               // bumped whenever a phase list changes
    uint64_t sceneVersion_ = 0;              // see sceneVersion()
    uint64_t treeVersion_ = 0;               // see treeVersion()
    // Objects that lost children or components since the last collection (and whether a root
    // went), so that collecting garbage visits them instead of the whole tree.
    std::vector<std::weak_ptr<Object>> garbageOwners_;
    std::vector<std::shared_ptr<Object>> garbageScratch_;
    bool rootsGarbage_ = false;
    std::vector<Timer> timers_;
    std::vector<RunningTask> tasks_;
    std::vector<std::pair<double, std::weak_ptr<Object>>> delayedDestroys_;
    std::vector<EngineSystem*> systems_;
    std::map<std::string, std::function<void()>> sceneBuilders_;
    std::string sceneName_;
    std::string pendingScene_;
    double fixedAccumulator_ = 0;
    uint64_t timerSeq_ = 0;
    bool garbage_ = false;
    bool inFrame_ = false;
    friend void DestroyNow(GameObject*);
};

}  // namespace glacier
