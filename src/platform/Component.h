#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/Object.h"
#include "platform/Task.h"
#include "platform/Transform.h"

namespace glacier {

class GameObject;
class Collider;
struct Collision;

/// Argument of a named message sent to an object's components.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string_view, Object*>;

/// Maps originals to their copies while a template is cloned, so that a copied component can point
/// at the copies of the objects its original pointed at inside the same template.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    /// The copy of `r`'s target when it was part of the cloned tree, else `r` unchanged.
    template <class T>
    Ref<T> Remap(const Ref<T>& r) const {
        T* p = r.get();
        if (!p) return r;
        auto it = map_.find(static_cast<const Object*>(p));
        if (it == map_.end()) return r;
        return Ref<T>(dynamic_cast<T*>(it->second));
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

/// A behaviour attached to a game object. The engine calls the lifecycle hooks: Awake when it is
/// created on an active object (or when the object is first activated), OnEnable/OnDisable, Start
/// before its first Update or FixedUpdate, then Update every frame and FixedUpdate every fixed step.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const { return *transform_; }
    bool enabled() const { return enabled_; }
    /// Enables or disables the behaviour (OnEnable/OnDisable fire when its object is active).
    void SetEnabled(bool on);
    /// True when enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    /// A named message sent with GameObject::SendMessage; returns true when handled.
    virtual bool OnMessage(std::string_view name, const MessageArg& arg) { return false; }

    /// Which per-step hooks this component overrides (bits of Phase); the engine steps a component
    /// only in the phases it takes part in, so pooled objects with no Update cost nothing per frame.
    enum Phase : unsigned { kPhaseFixed = 1, kPhaseUpdate = 2, kPhaseLate = 4, kPhaseAll = 7 };
    virtual unsigned Phases() const { return kPhaseAll; }

    /// A copy of this component for a cloned object; nullptr when the component cannot be copied.
    virtual std::shared_ptr<Component> Clone() const { return nullptr; }
    /// Points references into the cloned tree at the copies (called on the copy).
    virtual void RemapReferences(const CloneMap&) {}

    // Named timers, in scaled game time. Several pending calls of one name are allowed.
    template <class T>
    void Invoke(std::string_view name, void (T::*fn)(), float delaySeconds) {
        ScheduleInvoke(name, static_cast<Method>(fn), delaySeconds, -1.0f);
    }
    template <class T>
    void InvokeRepeating(std::string_view name, void (T::*fn)(), float delaySeconds, float rateSeconds) {
        ScheduleInvoke(name, static_cast<Method>(fn), delaySeconds, rateSeconds);
    }
    /// Cancels every pending call of that name on this component.
    void CancelInvoke(std::string_view name);
    /// Cancels every pending call on this component.
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    /// Number of pending calls of that name (tests and the timer panels use it).
    int PendingInvokes(std::string_view name) const;

    // Resumable tasks; stopped when the component is destroyed or its object deactivated.
    void StartCoroutine(Task task);
    void StopAllCoroutines();

    using Method = void (Component::*)();

private:
    friend class Engine;
    friend class GameObject;
    void ScheduleInvoke(std::string_view name, Method fn, float delay, float rate);
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, read without visiting the object
    uint64_t order_ = 0;   // creation order: the phase lists step components in it
    unsigned phases_ = 0;  // Phases(), read once when the component joins the engine
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
};

/// Base for components that can be copied with their object (Instantiate): the copy constructor
/// copies the configuration; override RemapReferences for references inside the template.
template <class Derived>
class Behaviour : public Component {
public:
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
    // A hook that Derived does not override still has Component's member-pointer type.
    unsigned Phases() const override {
        using Hook = void (Component::*)();
        unsigned m = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::FixedUpdate), Hook>) m |= kPhaseFixed;
        if constexpr (!std::is_same_v<decltype(&Derived::Update), Hook>) m |= kPhaseUpdate;
        if constexpr (!std::is_same_v<decltype(&Derived::LateUpdate), Hook>) m |= kPhaseLate;
        return m;
    }
};

/// A Behaviour whose live instances are listed (created, copied or not yet freed), so that "the
/// first active one in the scene" looks at those few instead of walking the whole scene graph
/// every frame (the main camera, the world bend).
template <class Derived>
class TrackedBehaviour : public Behaviour<Derived> {
public:
    TrackedBehaviour() { List().push_back(this); }
    TrackedBehaviour(const TrackedBehaviour& o) : Behaviour<Derived>(o) { List().push_back(this); }
    TrackedBehaviour& operator=(const TrackedBehaviour&) = default;
    ~TrackedBehaviour() override {
        auto& list = List();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == this) {
                list.erase(list.begin() + static_cast<long>(i));
                break;
            }
    }
    /// Every live instance, in creation order (destroyed ones included until they are freed).
    template <class F>
    static void ForEachInstance(F&& f) {
        for (TrackedBehaviour* t : List()) f(static_cast<Derived*>(t));
    }

private:
    static std::vector<TrackedBehaviour*>& List() {
        static std::vector<TrackedBehaviour*> list;
        return list;
    }
};

/// True when `a` comes before `b` in a depth-first walk of the scene (roots in order, each object
/// before its children, children in order); false for the same object.
bool BeforeInScene(const GameObject* a, const GameObject* b);
/// True when `c` is alive and every object from its own up to its root is alive and active, as a
/// depth-first walk over active objects would reach it.
bool ReachableInScene(const Component* c);

}  // namespace glacier
