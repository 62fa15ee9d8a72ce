#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace glacier {

// ---- Bounds ----

bool Bounds::Contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o, float slack) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x + slack && b0.x <= a1.x + slack && a0.y <= b1.y + slack && b0.y <= a1.y + slack &&
           a0.z <= b1.z + slack && b0.z <= a1.z + slack;
}

float Bounds::SqrDistance(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    auto d = [](float v, float a, float b) { return v < a ? a - v : (v > b ? v - b : 0.0f); };
    float dx = d(p.x, lo.x, hi.x), dy = d(p.y, lo.y, hi.y), dz = d(p.z, lo.z, hi.z);
    return dx * dx + dy * dy + dz * dz;
}

// ---- The world: registries, the fixed step and the contact bookkeeping ----

class PhysicsWorld : public EngineSystem {
public:
    static PhysicsWorld& Get() {
        static PhysicsWorld world;
        return world;
    }
    PhysicsWorld() {
        // Colliders leave the list when switched off and join it again when switched on: room
        // for a busy scene up front keeps that from growing it in the middle of a run.
        colliders_.reserve(4096);
        bodies_.reserve(64);
        pairs_.reserve(256);
        events_.reserve(256);
        last_.reserve(64);
        mine_.reserve(16);
        own_.reserve(64);
    }

    void AddCollider(Collider* c) {
        Hook();
        ++colliderChanges_;
        if (std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end()) return;
        colliders_.push_back(c);
        // The step's scratch lists hold up to one entry per collider: they grow here, when a
        // collider is made, never inside a step.
        if (boxes_.capacity() < colliders_.capacity()) {
            boxes_.reserve(colliders_.capacity());
            boxOf_.reserve(colliders_.capacity());
            candidates_.reserve(colliders_.capacity());
        }
    }
    void RemoveCollider(Collider* c) {
        ++colliderChanges_;
        colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    }
    void AddBody(Rigidbody* b) {
        Hook();
        if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
        OwnSlot(b);
    }
    void RemoveBody(Rigidbody* b) {
        bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
        // The slot and its list's room stay for the next body switched on.
        for (Own& o : own_)
            if (o.body == b) o = {nullptr, 0, 0, false, std::move(o.colliders)};
    }

    const std::vector<Collider*>& colliders() const { return colliders_; }

    void FixedStep() override;
    void Reset() override {
        colliders_.clear();
        bodies_.clear();
        pairs_.clear();
        events_.clear();
        last_.clear();
        own_.clear();
        ++colliderChanges_;
    }

private:
    struct Pair {
        Ref<Collider> mine, other;
        Collider* rawMine;
        Collider* rawOther;
        Rigidbody* body;
        bool trigger;
        bool seen;
    };
    struct Event {
        enum Kind { Enter, Exit } kind;
        bool trigger;
        Ref<Rigidbody> body;
        Ref<Collider> mine, other;
        ContactPoint contact;
    };
    struct LastBounds {
        Collider* collider;
        Bounds bounds;
    };
    // One active collider's box for this step, with its place in colliders_.
    struct Boxed {
        Collider* collider;
        Bounds bounds;
        float zMin, zMax;
        uint32_t index;
    };

    void Hook() {
        if (!hooked_) {
            Engine::Get().AddSystem(this);
            hooked_ = true;
        }
    }
    void StepBody(Rigidbody* body);
    /// Into mine_: the body's own active colliders, in the order of a walk of its subtree.
    void OwnColliders(Rigidbody* body);
    void Touch(Rigidbody* body, Collider* mine, Collider* other, bool trigger, const ContactPoint& cp);
    const Bounds* Last(const Collider* c) const {
        for (auto& l : last_)
            if (l.collider == c) return &l.bounds;
        return nullptr;
    }
    void SetLast(Collider* c, const Bounds& b) {
        for (auto& l : last_)
            if (l.collider == c) { l.bounds = b; return; }
        last_.push_back({c, b});
    }
    void Dispatch();
    /// Every active collider's box, once per step, sorted along the track (z).
    void BoxColliders();
    /// The boxes of the colliders in mine_ again, after their body moved.
    void ReboxMine();
    /// Into candidates_: the places in colliders_ of the boxes that may touch `b` along z within
    /// `slack`, in colliders_ order.
    void Candidates(const Bounds& b, float slack);

    bool hooked_ = false;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Pair> pairs_;
    std::vector<Event> events_;
    std::vector<LastBounds> last_;      // each body collider's box at the end of the last step
    std::vector<Collider*> mine_;       // scratch: the colliders of the body being stepped
    // Each enabled body's own active colliders as last gathered, with the tree's version and the
    // count of colliders switched on or off then: a body's list changes only when a collider is
    // switched on or off (made, destroyed, activated or deactivated included) or an object moves
    // in the tree.
    uint64_t colliderChanges_ = 0;
    struct Own {
        Rigidbody* body;  // nullptr: a free slot
        uint64_t treeVersion;
        uint64_t colliderChanges;
        bool gathered;
        std::vector<Collider*> colliders;
    };
    /// The body's slot in own_, taken when it is switched on (a free one when there is one).
    Own& OwnSlot(Rigidbody* b) {
        Own* free = nullptr;
        for (Own& o : own_) {
            if (o.body == b) return o;
            if (!o.body && !free) free = &o;
        }
        if (!free) {
            free = &own_.emplace_back();
            free->colliders.reserve(16);
        }
        free->body = b;
        free->gathered = false;
        return *free;
    }
    std::vector<Own> own_;
    std::vector<Boxed> boxes_;          // this step's active colliders, sorted by zMin
    float longestZ_ = 0;                // the longest box along z this step
    std::vector<uint32_t> candidates_;  // scratch of Candidates
    std::vector<int> boxOf_;            // place in boxes_ of each collider (by colliders_ place), -1 inactive
};

void PhysicsWorld::BoxColliders() {
    boxes_.clear();
    longestZ_ = 0;
    boxOf_.assign(colliders_.size(), -1);
    // colliders_ holds exactly the colliders between their OnEnable and OnDisable, so each one is
    // active and enabled here: its object is not visited, only its own fields and transforms.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        const Bounds b = c->bounds();
        boxes_.push_back({c, b, b.min().z, b.max().z, static_cast<uint32_t>(i)});
        longestZ_ = std::max(longestZ_, b.size.z);
    }
    std::sort(boxes_.begin(), boxes_.end(), [](const Boxed& a, const Boxed& b) {
        return a.zMin < b.zMin || (a.zMin == b.zMin && a.index < b.index);
    });
    for (size_t k = 0; k < boxes_.size(); ++k) boxOf_[boxes_[k].index] = static_cast<int>(k);
}

void PhysicsWorld::ReboxMine() {
    bool moved = false;
    for (Boxed& x : boxes_) {
        if (std::find(mine_.begin(), mine_.end(), x.collider) == mine_.end()) continue;
        const Bounds b = x.collider->bounds();
        moved = moved || b.min().z != x.zMin;
        x = {x.collider, b, b.min().z, b.max().z, x.index};
        longestZ_ = std::max(longestZ_, b.size.z);
    }
    if (!moved) return;
    std::sort(boxes_.begin(), boxes_.end(), [](const Boxed& a, const Boxed& b) {
        return a.zMin < b.zMin || (a.zMin == b.zMin && a.index < b.index);
    });
    for (size_t k = 0; k < boxes_.size(); ++k) boxOf_[boxes_[k].index] = static_cast<int>(k);
}

void PhysicsWorld::Candidates(const Bounds& b, float slack) {
    candidates_.clear();
    const float lo = b.min().z, hi = b.max().z;
    // Boxes starting further back than the longest box reaches cannot touch; one unit of margin
    // keeps rounding on the safe side.
    const float from = lo - slack - longestZ_ - 1.0f;
    auto it = std::lower_bound(boxes_.begin(), boxes_.end(), from,
                               [](const Boxed& x, float z) { return x.zMin < z; });
    // The same comparisons as Bounds::Intersects along z, so no touching box is left out.
    for (; it != boxes_.end() && it->zMin <= hi + slack; ++it)
        if (lo <= it->zMax + slack) candidates_.push_back(it->index);
    std::sort(candidates_.begin(), candidates_.end());
}

void PhysicsWorld::Touch(Rigidbody* body, Collider* mine, Collider* other, bool trigger, const ContactPoint& cp) {
    for (auto& p : pairs_)
        if (p.rawMine == mine && p.rawOther == other && p.trigger == trigger) {
            p.seen = true;
            return;
        }
    pairs_.push_back({Ref<Collider>(mine), Ref<Collider>(other), mine, other, body, trigger, true});
    events_.push_back({Event::Enter, trigger, Ref<Rigidbody>(body), Ref<Collider>(mine), Ref<Collider>(other), cp});
}

void PhysicsWorld::OwnColliders(Rigidbody* body) {
    const uint64_t version = Engine::Get().treeVersion();
    Own* it = &OwnSlot(body);
    if (!it->gathered || it->treeVersion != version || it->colliderChanges != colliderChanges_) {
        it->gathered = true;
        it->treeVersion = version;
        it->colliderChanges = colliderChanges_;
        mine_.clear();
        body->gameObject()->GetComponentsInChildren<Collider>(mine_);
        mine_.erase(std::remove_if(mine_.begin(), mine_.end(), [](const Collider* c) { return !c->isActiveAndEnabled(); }),
                    mine_.end());
        it->colliders.assign(mine_.begin(), mine_.end());
    }
    mine_.assign(it->colliders.begin(), it->colliders.end());
}

void PhysicsWorld::StepBody(Rigidbody* body) {
    const float dt = Time::fixedDeltaTime;
    Transform& tr = body->transform();

    if (!body->isKinematic && !body->sleeping_) {
        if (body->useGravity) body->velocity.y += Physics::gravity.y * dt;
        tr.Translate({0, body->velocity.y * dt, 0});
    }

    // The body's own colliders: the active ones on its object and below (a nested body is not
    // expected), gathered again only when the scene changed.
    OwnColliders(body);
    auto isMine = [this](const Collider* c) { return std::find(mine_.begin(), mine_.end(), c) != mine_.end(); };

    for (auto& p : pairs_)
        if (p.body == body) p.seen = false;

    const float slack = Physics::contactOffset;
    const float skin = 0.05f;
    for (Collider* mc : mine_) {
        if (!mc->isActiveAndEnabled()) continue;
        Bounds b = mc->bounds();
        const Bounds* last = Last(mc);
        // Only the boxes near this one along the track; a push-out moves it along y alone.
        Candidates(b, slack);
        for (const uint32_t i : candidates_) {
            Collider* oc = colliders_[i];
            if (isMine(oc)) continue;  // the body's own parts never touch
            const bool trigger = mc->isTrigger || oc->isTrigger;
            const Bounds& o = boxes_[static_cast<size_t>(boxOf_[i])].bounds;
            if (trigger) {
                if (b.Intersects(o, 0.0f)) Touch(body, mc, oc, true, {});
                continue;
            }
            if (body->isKinematic || !b.Intersects(o, slack)) continue;

            Vec3 b0 = b.min(), b1 = b.max(), o0 = o.min(), o1 = o.max();
            float penX = std::min(b1.x, o1.x) - std::max(b0.x, o0.x);
            float penY = std::min(b1.y, o1.y) - std::max(b0.y, o0.y);
            float penZ = std::min(b1.z, o1.z) - std::max(b0.z, o0.z);
            bool yIsLeast = penY <= penX && penY <= penZ;
            bool onTop = (last && last->min().y >= o1.y - skin) || (yIsLeast && b.center.y >= o.center.y);
            bool under = !onTop && ((last && last->max().y <= o0.y + skin) || (yIsLeast && b.center.y < o.center.y));

            Vec3 normal;
            if (onTop) {
                if (penY > 0) {
                    tr.Translate({0, penY, 0});
                    b.center.y += penY;
                }
                if (body->velocity.y < 0) body->velocity.y = 0;
                normal = {0, 1, 0};
            } else if (under) {
                if (penY > 0) {
                    tr.Translate({0, -penY, 0});
                    b.center.y -= penY;
                }
                if (body->velocity.y > 0) body->velocity.y = 0;
                normal = {0, -1, 0};
            } else if (penX <= penZ) {
                normal = {b.center.x >= o.center.x ? 1.0f : -1.0f, 0, 0};
            } else {
                normal = {0, 0, b.center.z >= o.center.z ? 1.0f : -1.0f};
            }
            // One contact point: the middle of the region the boxes share (after any push-out).
            b0 = b.min();
            b1 = b.max();
            Vec3 lo{std::max(b0.x, o0.x), std::max(b0.y, o0.y), std::max(b0.z, o0.z)};
            Vec3 hi{std::min(b1.x, o1.x), std::min(b1.y, o1.y), std::min(b1.z, o1.z)};
            Touch(body, mc, oc, false, {(lo + hi) * 0.5f, normal});
        }
    }
    for (Collider* mc : mine_)
        if (mc->isActiveAndEnabled()) SetLast(mc, mc->bounds());

    // Touches that ended: reported when both sides still exist and are enabled; a side that was
    // destroyed or switched off just drops the pair, with no callback into a dead object.
    for (size_t i = 0; i < pairs_.size();) {
        Pair& p = pairs_[i];
        if (p.body != body || p.seen) { ++i; continue; }
        Collider* m = p.mine.get();
        Collider* o = p.other.get();
        if (m && o && m->isActiveAndEnabled() && o->isActiveAndEnabled())
            events_.push_back({Event::Exit, p.trigger, Ref<Rigidbody>(body), p.mine, p.other, {}});
        pairs_.erase(pairs_.begin() + static_cast<long>(i));
    }
}

namespace {

template <class F>
void ForEachComponent(GameObject* go, F&& f) {
    if (!go || go->IsDestroyed()) return;
    const size_t n = go->components().size();
    for (size_t i = 0; i < n && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (!c->IsDestroyed()) f(c);
    }
}

}  // namespace

void PhysicsWorld::Dispatch() {
    // Callbacks may create, move or destroy anything; events hold weak handles and skip the dead.
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        Collider* mine = e.mine.get();
        Collider* other = e.other.get();
        Rigidbody* body = e.body.get();
        if (!mine || !other) continue;
        GameObject* bodyGo = body ? body->gameObject() : nullptr;
        GameObject* mineGo = mine->gameObject();
        GameObject* otherGo = other->gameObject();
        const bool enter = e.kind == Event::Enter;
        if (e.trigger) {
            auto toMine = [&](Component* c) { enter ? c->OnTriggerEnter(other) : c->OnTriggerExit(other); };
            ForEachComponent(bodyGo, toMine);
            if (mineGo != bodyGo) ForEachComponent(mineGo, toMine);
            if (!e.other.get() || !e.mine.get()) continue;
            ForEachComponent(otherGo, [&](Component* c) { enter ? c->OnTriggerEnter(mine) : c->OnTriggerExit(mine); });
            continue;
        }
        Collision mineSide;
        mineSide.collider = other;
        mineSide.gameObject = otherGo;
        mineSide.rigidbody = other->attachedRigidbody();
        mineSide.thisCollider = mine;
        mineSide.contactCount = enter ? 1 : 0;
        mineSide.contact = e.contact;
        mineSide.relativeVelocity = body ? body->velocity : Vec3{};
        auto toMine = [&](Component* c) { enter ? c->OnCollisionEnter(mineSide) : c->OnCollisionExit(mineSide); };
        ForEachComponent(bodyGo, toMine);
        if (mineGo != bodyGo) ForEachComponent(mineGo, toMine);
        if (!e.other.get() || !e.mine.get()) continue;
        Collision otherSide = mineSide;
        otherSide.collider = mine;
        otherSide.gameObject = mineGo;
        otherSide.rigidbody = body;
        otherSide.thisCollider = other;
        otherSide.contact.normal = -e.contact.normal;
        otherSide.relativeVelocity = -mineSide.relativeVelocity;
        ForEachComponent(otherGo, [&](Component* c) { enter ? c->OnCollisionEnter(otherSide) : c->OnCollisionExit(otherSide); });
    }
    events_.clear();
}

void PhysicsWorld::FixedStep() {
    // Drop pairs whose sides are gone; the bodies list may change in callbacks, so index it.
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [this](const Pair& p) {
                                    return !p.mine.get() || !p.other.get() ||
                                           std::find(bodies_.begin(), bodies_.end(), p.body) == bodies_.end();
                                }),
                 pairs_.end());
    last_.erase(std::remove_if(last_.begin(), last_.end(),
                               [this](const LastBounds& l) {
                                   return std::find(colliders_.begin(), colliders_.end(), l.collider) == colliders_.end();
                               }),
                last_.end());
    BoxColliders();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (!bodies_[i]->isActiveAndEnabled()) continue;
        StepBody(bodies_[i]);
        ReboxMine();  // a later body meets this one where it now is
    }
    Dispatch();
}

// ---- Components ----

Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* rb = g->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(this); }

Bounds BoxCollider::bounds() const {
    // Boxes are never rotated, and neither are the segments and pools that hold them, so the
    // world box is the local one scaled and moved up the chain; a rotated parent takes the
    // general path.
    Vec3 c = center, s = size;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (t->localEulerAngles != Vec3{}) {
            const Transform& self = transform();
            Vec3 ls = self.lossyScale();
            Vec3 sz = Scale(size, ls);
            return {self.TransformPoint(center), {std::fabs(sz.x), std::fabs(sz.y), std::fabs(sz.z)}};
        }
        c = t->localPosition + Scale(t->localScale, c);
        s = Scale(t->localScale, s);
    }
    return {c, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}};
}

void Rigidbody::AddForce(Vec3 v, ForceMode) {
    velocity += v;
    sleeping_ = false;
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    velocity = {};
    angularVelocity = {};
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

// ---- Queries ----

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    Vec3 d = Normalize(direction);
    if (d == Vec3{}) return false;
    bool found = false;
    float best = maxDistance;
    for (Collider* c : PhysicsWorld::Get().colliders()) {
        if (c->isTrigger || !c->isActiveAndEnabled()) continue;
        if (!(layerMask & Layers::Mask(c->gameObject()->layer))) continue;
        const Bounds b = c->bounds();
        if (b.Contains(origin)) continue;
        // Slab test against the box.
        float tNear = 0.0f, tFar = best;
        Vec3 n{};
        const float o[3] = {origin.x, origin.y, origin.z}, dir[3] = {d.x, d.y, d.z};
        const Vec3 lo = b.min(), hi = b.max();
        const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
        bool miss = false;
        for (int a = 0; a < 3 && !miss; ++a) {
            if (std::fabs(dir[a]) < 1e-8f) {
                if (o[a] < l[a] || o[a] > h[a]) miss = true;
                continue;
            }
            float t1 = (l[a] - o[a]) / dir[a], t2 = (h[a] - o[a]) / dir[a];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tNear) {
                tNear = t1;
                n = Vec3{};
                (a == 0 ? n.x : a == 1 ? n.y : n.z) = dir[a] > 0 ? -1.0f : 1.0f;  // the face met
            }
            tFar = std::min(tFar, t2);
            if (tNear > tFar) miss = true;
        }
        if (miss || tNear > best) continue;
        found = true;
        best = tNear;
        hit.collider = c;
        hit.distance = tNear;
        hit.point = origin + d * tNear;
        hit.normal = n;
        hit.layer = c->gameObject()->layer;
    }
    return found;
}

int Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, int layerMask,
                           bool includeTriggers) {
    int n = 0;
    for (Collider* c : PhysicsWorld::Get().colliders()) {
        if (!c->isActiveAndEnabled() || (c->isTrigger && !includeTriggers)) continue;
        if (!(layerMask & Layers::Mask(c->gameObject()->layer))) continue;
        if (c->bounds().SqrDistance(center) <= radius * radius) {
            out.push_back(c);
            ++n;
        }
    }
    return n;
}

int Physics::colliderCount() { return static_cast<int>(PhysicsWorld::Get().colliders().size()); }

}  // namespace glacier
