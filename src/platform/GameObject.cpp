/*
 * Builds, changes, copies and destroys the scene tree. An object's owner is its parent's children_
 * list or the engine's root list, while parent_ is a plain back link, so a move changes list and
 * link together. Changes of the active state pass through UpdateActiveInHierarchy, which runs the
 * component callbacks and then descends to the children. Destruction marks a subtree and reports
 * its parent to the engine with NoteGarbage; the marked entries stay in their lists here, so walks
 * have to skip them. Copies are built inactive, have their references remapped, and are activated
 * last.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Engine.h"

namespace glacier {

GameObject::GameObject(std::string n) : transform_(Transform::Create(this)), name(std::move(n)) {}
GameObject::~GameObject() {
    // Components and children go first, as members would, while this transform is still theirs
    // to read.
    components_.clear();
    children_.clear();
    Transform::Release(transform_);
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(std::move(name));
    // A delayed Destroy queues self_, so it is set before the object can be reached by other code.
    obj->self_ = obj;
    GameObject* raw = obj.get();
    if (parent) {
        raw->LinkParent(parent);
        // The flag can be copied without UpdateActiveInHierarchy because there are no components
        // yet to call. Under an inactive parent the object starts with activeSelf_ true and
        // activeInHierarchy_ false.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(obj));
    } else {
        Engine::Get().AddRoot(std::move(obj));
    }
    return raw;
}

// Links and registers the component before any callback, so Awake can already use its object and
// transform. On an inactive object both callbacks wait until UpdateActiveInHierarchy finds awoken_
// and enableCalled_ still unset.
void GameObject::Attach(std::shared_ptr<Component> c) {
    Component* raw = c.get();
    raw->self_ = c;
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    components_.push_back(std::move(c));
    Engine::Get().Register(raw);
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may disable or destroy the component or deactivate this object, so all three
        // conditions are read after it.
        if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy_) {
            // Set before OnEnable runs: if that callback deactivates the object, the flag is what
            // makes OnDisable follow.
            raw->enableCalled_ = true;
            Engine::Get().Enabled(raw);
            raw->OnEnable();
        }
    }
}

GameObject* GameObject::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)].get();
}

namespace {
int Depth(const GameObject* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}
}  // namespace

// Orders objects as a depth-first walk meets them, a parent before its descendants. The deeper one
// climbs to the other's level, then both climb until they share a parent, whose child order
// decides. With root R, children A and B, and A1 under A, comparing A1 with B lifts A1 to A, which
// is listed before B: true.
bool BeforeInScene(const GameObject* a, const GameObject* b) {
    if (a == b) return false;
    const GameObject* x = a;
    const GameObject* y = b;
    int dx = Depth(x), dy = Depth(y);
    for (; dx > dy; --dx) {
        x = x->parent();
        if (x == b) return false;  // b holds a: b comes first
    }
    for (; dy > dx; --dy) {
        y = y->parent();
        if (y == a) return true;  // a holds b
    }
    // Both are at the same depth and differ here, so they reach a common parent, or null for two
    // roots, in the same step.
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    // Siblings under one parent (or two roots): the one listed first.
    const GameObject* p = x->parent();
    const int n = p ? p->childCount() : static_cast<int>(Engine::Get().roots().size());
    for (int i = 0; i < n; ++i) {
        const GameObject* s = p ? p->GetChild(i) : Engine::Get().roots()[static_cast<size_t>(i)].get();
        if (s == x) return true;
        if (s == y) return false;
    }
    return false;
}

// Needs a live component, a live and active object at each level up to the root, and that root in
// the engine's list. A detached tree fails the last test even if its flags all pass.
bool ReachableInScene(const Component* c) {
    if (!c || c->IsDestroyed() || !c->gameObject()) return false;
    const GameObject* o = c->gameObject();
    for (;; o = o->parent()) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) return false;
        if (!o->parent()) break;
    }
    for (const auto& r : Engine::Get().roots())
        if (r.get() == o) return true;
    return false;
}

// Consumes one name per round: "a/b" looks for "a" among the children, then for "b" among the
// children of that match. The first live child with the name wins, with no return to a later
// namesake if the rest of the path fails.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (cur && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (!ch->destroyed_ && ch->name == part) { next = ch.get(); break; }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this object, which is not its own child, so the answer is null.
    return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

// For a root this is the place in the engine's root list. Destroyed siblings still in the list
// count, and -1 means the list does not hold the object.
int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : Engine::Get().roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Does nothing for roots. The index applies to the list without this object: for A in A, B, C,
// index 9 is clamped to 2 and gives B, C, A.
void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    auto keep = std::move(*it);
    list.erase(it);
    ++Engine::Get().sceneVersion_;
    ++Engine::Get().treeVersion_;
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(keep));
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || destroyed_) return;
    activeSelf_ = on;
    // A root counts as having an active parent. Below an inactive parent only activeSelf_ changes,
    // and callbacks wait for the parent.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Stops where the effective state stays the same, since nothing below can change either. The new
// flag is stored before the callbacks, so code they run sees the new state.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& eng = Engine::Get();
    // Callbacks may add components and reallocate the vector, so the loop goes by index and reads
    // the size each round.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (now) {
            if (!c->awoken_) { c->awoken_ = true; c->Awake(); }
            if (c->enabled_ && !c->enableCalled_ && activeInHierarchy_) {
                c->enableCalled_ = true;
                eng.Enabled(c);
                c->OnEnable();
            }
        } else if (c->enableCalled_) {
            c->enableCalled_ = false;
            eng.Disabled(c);
            c->OnDisable();
        }
    }
    if (!now) {
        // Deactivation stops the tasks of this object's components.
        for (auto& t : eng.tasks_)
            if (t.owner && t.owner->gameObject_ == this) t.owner = nullptr;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* ch = children_[i].get();
        // Passes the field rather than now, because a callback above may have switched this object
        // again.
        if (!ch->destroyed_) ch->UpdateActiveInHierarchy(activeInHierarchy_);
    }
}

// A null newParent makes the object a root. The subtree moves with its owning pointer, so nothing
// is destroyed on the way.
void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // never parent an object under its own subtree
    // World values must be read before the link changes, as afterwards they would be measured
    // against the new parent.
    Vec3 wp = transform_->position(), we = transform_->eulerAngles(), ws = transform_->lossyScale();
    std::shared_ptr<GameObject> keep;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
        if (it != list.end()) { keep = std::move(*it); list.erase(it); }
    } else {
        keep = Engine::Get().TakeRoot(this);
    }
    // Without an owning pointer there is nothing to insert, so the call ends before the link or
    // the version counters change.
    if (!keep) return;
    ++Engine::Get().sceneVersion_;
    ++Engine::Get().treeVersion_;
    LinkParent(newParent);
    if (newParent) {
        newParent->children_.push_back(std::move(keep));
    } else {
        Engine::Get().AddRoot(std::move(keep));
    }
    if (worldPositionStays) {
        transform_->SetPosition(wp);
        transform_->SetEulerAngles(we);
        Vec3 ps = newParent ? newParent->transform_->lossyScale() : Vec3::one();
        // Divides out the new parent's scale per axis: world scale 3 under a parent of 2 gives
        // 1.5. A parent axis of 0 cannot be divided by, so the world value is used.
        transform_->localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                 ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    // A destroyed object now awaits removal from another list, so its new parent is reported.
    if (destroyed_) Engine::Get().NoteGarbage(parent_);
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Does not stop at the first component that handles the message, and does not ask whether the
// object or component is active.
bool GameObject::SendMessage(std::string_view msg, const MessageArg& arg) {
    bool handled = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroyed_ && c->OnMessage(msg, arg)) handled = true;
    }
    return handled;
}

// Only the root's flag counts; one set on a child has no effect while it has a parent.
bool GameObject::persistent() const {
    const GameObject* r = this;
    while (r->parent_) r = r->parent_;
    return r->persistent_;
}

void GameObject::MarkDestroyed() {
    if (destroyed_) return;
    MarkSubtreeDestroyed();
    Engine::Get().NoteGarbage(parent_);
}

// Children go first and this object's own flag is set last, so its components still see a live
// object during OnDisable and OnDestroy. A component that never awoke gets no OnDestroy.
void GameObject::MarkSubtreeDestroyed() {
    for (size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->destroyed_) children_[i]->MarkSubtreeDestroyed();
    Engine& eng = Engine::Get();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            eng.Disabled(c);
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
    }
    destroyed_ = true;
}

void GameObject::Destroy(GameObject* obj, float delaySeconds) {
    if (!obj || obj->destroyed_) return;
    Engine& eng = Engine::Get();
    if (delaySeconds > 0) {
        // Queues the due time, not the delay: 2.5 seconds asked at time 10 is stored as 12.5. A
        // delay of zero or less destroys at once.
        eng.delayedDestroys_.push_back({eng.time.time + delaySeconds, obj->self_});
        return;
    }
    obj->MarkDestroyed();
}

void GameObject::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        Engine::Get().Disabled(c);
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    Engine::Get().NoteGarbage(c->gameObject_);
}

// Copies parents before children and records each pair in the map, which RemapTree needs later.
// Destroyed entries and components whose Clone returns null are left out.
GameObject* GameObject::CloneTree(const GameObject* src, GameObject* parent, CloneMap& map) {
    auto obj = std::make_shared<GameObject>(src->name);
    obj->self_ = obj;
    GameObject* raw = obj.get();
    raw->tag = src->tag;
    raw->layer = src->layer;
    raw->transform_->localPosition = src->transform_->localPosition;
    raw->transform_->localEulerAngles = src->transform_->localEulerAngles;
    raw->transform_->localScale = src->transform_->localScale;
    raw->activeSelf_ = src->activeSelf_;
    raw->activeInHierarchy_ = false;  // activated once the whole copy exists
    map.Add(src, raw);
    if (parent) {
        raw->LinkParent(parent);
        parent->children_.push_back(std::move(obj));
    } else {
        Engine::Get().AddRoot(std::move(obj));
    }
    for (auto& c : src->components_) {
        if (c->destroyed_) continue;
        auto copy = c->Clone();
        if (!copy) continue;
        Component* craw = copy.get();
        // The copy must go through its own Awake and OnEnable, whatever state Clone carried over
        // from a running original.
        craw->awoken_ = craw->started_ = craw->enableCalled_ = false;
        map.Add(c.get(), craw);
        raw->Attach(std::move(copy));  // no Awake yet: the copy is inactive
    }
    for (auto& ch : src->children_)
        if (!ch->destroyed_) CloneTree(ch.get(), raw, map);
    return raw;
}

// Runs once the whole copy exists, since a component may refer to an object that is copied after
// it.
static void RemapTree(GameObject* obj, const CloneMap& map) {
    for (auto& c : obj->components()) c->RemapReferences(map);
    for (int i = 0; i < obj->childCount(); ++i) RemapTree(obj->GetChild(i), map);
}

GameObject* GameObject::CloneUnder(const GameObject* original, GameObject* parent, CloneMap& map) {
    bool inside = false;
    // Starts at parent itself, so copying an object directly under itself also counts as inside.
    for (const GameObject* p = parent; p && !inside; p = p->parent_) inside = p == original;
    if (!inside) return CloneTree(original, parent, map);
    // A copy placed inside its own original is built apart first: the walk over the original
    // must not meet the copy growing in its lists.
    GameObject* copy = CloneTree(original, nullptr, map);
    std::shared_ptr<GameObject> keep = Engine::Get().TakeRoot(copy);
    copy->LinkParent(parent);
    parent->children_.push_back(std::move(keep));
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original || original->destroyed_) return nullptr;
    CloneMap map;
    GameObject* copy = CloneUnder(original, parent, map);
    copy->name = original->name + "(Clone)";
    RemapTree(copy, map);
    // Activation comes last, so that Awake and OnEnable find remapped references. If the original
    // had activeSelf_ false, the copy stays inactive.
    copy->UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject* original, Vec3 worldPos, Vec3 worldEuler,
                                    GameObject* parent) {
    if (!original || original->destroyed_) return nullptr;
    CloneMap map;
    GameObject* copy = CloneUnder(original, parent, map);
    copy->name = original->name + "(Clone)";
    // Placed after linking, because the world position depends on the parent, and before
    // activation, so Awake sees the final place.
    copy->transform_->SetPosition(worldPos);
    copy->transform_->SetEulerAngles(worldEuler);
    RemapTree(copy, map);
    copy->UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    return copy;
}

}  // namespace glacier
