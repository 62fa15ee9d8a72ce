/*
 * Builds small object trees and checks what the engine does to them: the order of lifecycle
 * callbacks, activation, destruction, cloning, scene changes and world transforms. Components
 * write their callbacks to one shared log, and tests compare it with the exact expected order.
 * Destruction has two stages, since handles read empty at once while memory is freed at the end of
 * a frame. Two long tests apply thousands of random changes and compare the engine's answer after
 * a change with one worked out by walking the tree.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Render.h"

using namespace glacier;

namespace {

// Shared by the logging components in these tests. SetUp clears it, and tests clear it again
// between phases so that a comparison covers just the latest step.
std::vector<std::string> g_log;

class Probe : public Behaviour<Probe> {
public:
    std::string tag;
    Ref<GameObject> target;  // may point inside the same template
    void Awake() override { g_log.push_back(tag + ":Awake"); }
    void OnEnable() override { g_log.push_back(tag + ":OnEnable"); }
    void Start() override { g_log.push_back(tag + ":Start"); }
    void Update() override { g_log.push_back(tag + ":Update"); }
    void OnDisable() override { g_log.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ":OnDestroy"); }
    // Called on a copy so that its handle can be moved from the template's object to the matching
    // copied one; without it the copy would go on pointing into the template.
    void RemapReferences(const CloneMap& map) override { target = map.Remap(target); }
};

class SceneGraph : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); g_log.clear(); }
    void TearDown() override { Engine::Get().Reset(); }
};

TEST_F(SceneGraph, LifecycleOrderAndActivation) {
    GameObject* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>();
    p->tag = "p";  // Awake already ran with an empty tag
    Engine::Get().Frame(1.0 / 60);
    Engine::Get().Frame(1.0 / 60);
    // Awake and OnEnable ran inside AddComponent, before the tag was set. Start waited for the
    // first frame, just ahead of the first Update, and did not run again in the second.
    EXPECT_EQ(g_log, (std::vector<std::string>{":Awake", ":OnEnable", "p:Start", "p:Update", "p:Update"}));

    g_log.clear();
    // The callbacks come straight from SetActive. The frame in between logs no Update, and
    // switching back on repeats neither Awake nor Start.
    go->SetActive(false);
    Engine::Get().Frame(1.0 / 60);
    go->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p:OnDisable", "p:OnEnable"}));
}

TEST_F(SceneGraph, AwakeWaitsForActivationOfAnInactiveParent) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent);
    // The parent is inactive, so Awake has not run when the tag is set. That is why it is logged
    // as "c:Awake" below, unlike in the test above.
    child->AddComponent<Probe>()->tag = "c";
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST_F(SceneGraph, HandlesReadEmptyAfterDestroy) {
    GameObject* go = GameObject::Create("A");
    GameObject* child = GameObject::Create("B", go);
    auto* p = child->AddComponent<Probe>();
    Ref<GameObject> rgo(go), rchild(child);
    Ref<Probe> rp(p);
    // Destroying the parent also empties the handles to its child and to the child's component,
    // before any frame has run.
    GameObject::Destroy(go);
    EXPECT_FALSE(rgo);
    EXPECT_FALSE(rchild);
    EXPECT_FALSE(rp);
    Engine::Get().Frame(1.0 / 60);  // memory released at the end of the frame
    EXPECT_EQ(rp.get(), nullptr);
    EXPECT_TRUE(Engine::Get().roots().empty());
}

TEST_F(SceneGraph, DelayedDestroy) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> r(go);
    // Half a second is 30 frames: after 20 (0.33 s) the object is still there, after 40 (0.67 s)
    // it is gone.
    GameObject::Destroy(go, 0.5f);
    Engine::Get().RunFrames(20);
    EXPECT_TRUE(r);
    Engine::Get().RunFrames(20);
    EXPECT_FALSE(r);
}

TEST_F(SceneGraph, CloneIsNamedAndRemapsInnerReferences) {
    GameObject* tpl = GameObject::Create("Coin");
    GameObject* inner = GameObject::Create("Mesh", tpl);
    GameObject* outside = GameObject::Create("Outside");
    auto* p = tpl->AddComponent<Probe>();
    // One reference points inside the template and the other outside it. The copy must turn the
    // first into its own Mesh and leave the second as it is.
    p->target = inner;
    auto* q = inner->AddComponent<Probe>();
    q->target = outside;
    tpl->transform().localPosition = {1, 2, 3};

    GameObject* copy = GameObject::Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Coin(Clone)");
    ASSERT_EQ(copy->childCount(), 1);
    EXPECT_EQ(copy->GetChild(0)->name, "Mesh");
    EXPECT_EQ(copy->transform().localPosition, (Vec3{1, 2, 3}));
    EXPECT_EQ(copy->GetComponent<Probe>()->target.get(), copy->GetChild(0));
    EXPECT_EQ(copy->GetChild(0)->GetComponent<Probe>()->target.get(), outside);
}

TEST_F(SceneGraph, PersistentObjectsSurviveSceneChange) {
    Engine::Get().RegisterScene("One", [] { GameObject::Create("SceneOneThing"); });
    Engine::Get().RegisterScene("Two", [] { GameObject::Create("SceneTwoThing"); });
    // This load takes effect at once, so SceneOneThing can be looked up a few lines below.
    // LoadScene, used later, only asks for the change.
    Engine::Get().LoadSceneNow("One");
    GameObject* pool = GameObject::Create("Pool");
    Engine::Get().DontDestroyOnLoad(pool);
    Ref<GameObject> keep(pool), gone(Engine::Get().FindObject("SceneOneThing"));
    Engine::Get().LoadScene("Two");
    EXPECT_TRUE(gone);  // loading waits for the end of the frame
    Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(Engine::Get().sceneName(), "Two");
    EXPECT_TRUE(keep);
    EXPECT_FALSE(gone);
    EXPECT_NE(Engine::Get().FindObject("SceneTwoThing"), nullptr);
}

TEST_F(SceneGraph, WorldTransformsThroughParents) {
    GameObject* a = GameObject::Create("A");
    a->transform().localPosition = {10, 0, 0};
    a->transform().localScale = {2, 2, 2};
    GameObject* b = GameObject::Create("B", a);
    b->transform().localPosition = {1, 1, 0};
    // The child's place is scaled by 2 and then shifted by the parent: 10 + 2 * 1 = 12 and 0 + 2 *
    // 1 = 2.
    EXPECT_EQ(b->transform().position(), (Vec3{12, 2, 0}));
    // Setting a world position solves for the local one: (0 - 10) / 2 = -5.
    b->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(b->transform().localPosition.x, -5.0f, 1e-5);
    // Leaving the parent keeps the object where it was in the world, so the parent's scale of 2
    // moves into its own local scale.
    b->SetParent(nullptr);
    EXPECT_NEAR(b->transform().position().x, 0.0f, 1e-5);
    EXPECT_NEAR(b->transform().localScale.x, 2.0f, 1e-5);
}

TEST_F(SceneGraph, FindByNameAndPath) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    GameObject* c = GameObject::Create("C", b);
    EXPECT_EQ(a->Find("B"), b);
    EXPECT_EQ(a->Find("B/C"), c);
    // A plain name is looked up among direct children only; the grandchild C needs its path, B/C.
    EXPECT_EQ(a->Find("C"), nullptr);
    EXPECT_EQ(a->Find("B/X"), nullptr);
}

}  // namespace

namespace {

TEST_F(SceneGraph, PointTransformsAgreeWithTheMatrixChain) {
    // Positions are computed without matrices; a rotated, scaled chain must give the same answer.
    GameObject* a = GameObject::Create("A");
    a->transform().localPosition = {3, -1, 7};
    a->transform().localEulerAngles = {10, 35, -20};
    a->transform().localScale = {2, 1, 0.5f};
    GameObject* b = GameObject::Create("B", a);
    b->transform().localPosition = {1, 2, 3};
    b->transform().localEulerAngles = {0, 90, 0};
    b->transform().localScale = {1, 3, 1};
    Vec3 local{0.5f, -2, 4};
    Vec3 viaMatrix = b->transform().localToWorld().MultiplyPoint(local);
    Vec3 direct = b->transform().TransformPoint(local);
    EXPECT_NEAR(direct.x, viaMatrix.x, 1e-4);
    EXPECT_NEAR(direct.y, viaMatrix.y, 1e-4);
    EXPECT_NEAR(direct.z, viaMatrix.z, 1e-4);
    // The object's world position is its local position, repeated here as (1, 2, 3), put through
    // the parent's matrix. Its own rotation and scale play no part in it.
    Vec3 pos = b->transform().position(), posM = a->transform().localToWorld().MultiplyPoint({1, 2, 3});
    EXPECT_NEAR(pos.x, posM.x, 1e-4);
    EXPECT_NEAR(pos.y, posM.y, 1e-4);
    EXPECT_NEAR(pos.z, posM.z, 1e-4);
}

// Has a Start but no Update, so it has no per-frame phase through which its Start could be
// reached.
class OnlyStarts : public Behaviour<OnlyStarts> {
public:
    int starts = 0;
    void Start() override { ++starts; }
};

TEST_F(SceneGraph, ComponentsWithoutUpdateStillStartOnceWhenActivated) {
    GameObject* pooled = GameObject::Create("Pooled");
    pooled->SetActive(false);
    auto* s = pooled->AddComponent<OnlyStarts>();
    EXPECT_EQ(s->Phases(), 0u);  // nothing to step per frame
    Engine::Get().RunFrames(3);
    EXPECT_EQ(s->starts, 0);
    pooled->SetActive(true);
    Engine::Get().RunFrames(3);
    // Switching off and on again must not bring a second Start, or a pooled object would set
    // itself up anew with every reuse.
    pooled->SetActive(false);
    pooled->SetActive(true);
    Engine::Get().RunFrames(3);
    EXPECT_EQ(s->starts, 1);
}

// Steps that switch other components on and off, or make new ones, in the middle of a pass.
class Switcher : public Behaviour<Switcher> {
public:
    std::string tag;
    // Orders for the next Update, carried out once and then cleared. The tag is logged first, so a
    // component that switches others still shows up in its own place.
    std::vector<Behaviour<Switcher>*> disable, enable;
    GameObject* spawnUnder = nullptr;
    void Update() override {
        g_log.push_back(tag);
        for (auto* c : disable) c->SetEnabled(false);
        for (auto* c : enable) c->SetEnabled(true);
        disable.clear();
        enable.clear();
        if (spawnUnder) {
            spawnUnder->AddComponent<Switcher>()->tag = "new";
            spawnUnder = nullptr;
        }
    }
};

// Only enabled components on active objects are stepped, in creation order; a pass that changes
// the list keeps that order: one switched on later in creation order joins the pass, one switched
// off leaves it at once, one created during it waits for the next frame.
TEST_F(SceneGraph, APassKeepsCreationOrderWhileComponentsSwitchOnAndOff) {
    GameObject* go = GameObject::Create("Row");
    std::vector<Switcher*> s;
    for (const char* tag : {"a", "b", "c", "d", "e"}) {
        s.push_back(go->AddComponent<Switcher>());
        s.back()->tag = tag;
    }
    // With b and d off from the start, the first frame steps a, c and e; the later steps then
    // switch components on both sides of c.
    s[1]->SetEnabled(false);
    s[3]->SetEnabled(false);
    Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "c", "e"}));

    g_log.clear();
    s[2]->enable = {s[1], s[3]};  // b is behind c: next frame; d is ahead: this pass
    s[2]->disable = {s[4]};
    s[2]->spawnUnder = go;
    Engine::Get().Frame(1.0 / 60);
    // b was already passed when c switched it on, d was still ahead, e was switched off before its
    // turn, and the new component has to wait.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "c", "d"}));

    g_log.clear();
    Engine::Get().Frame(1.0 / 60);
    // The late b is back between a and c, its place by creation, and the new one comes last. e
    // stays off.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "b", "c", "d", "new"}));

    // Destroyed or deactivated, they are gone from the pass; back on, they return in their place.
    g_log.clear();
    // a is gone for good and b is disabled below. Switching the object off and on must bring back
    // c, d and the new one in their old order, and must not wake e, which is disabled itself.
    GameObject::Destroy(s[0]);
    go->SetActive(false);
    go->SetActive(true);
    s[1]->SetEnabled(false);
    Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c", "d", "new"}));
}

// Destroying objects deep in a big tree drops exactly them, whatever else the frame destroyed.
TEST_F(SceneGraph, GarbageCollectionDropsDestroyedObjectsAndComponentsWhereverTheyAre) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root);
    GameObject* leaf = GameObject::Create("Leaf", mid);
    GameObject* keep = GameObject::Create("Keep", mid);
    auto* gone = keep->AddComponent<Probe>();
    keep->AddComponent<Probe>()->tag = "stays";
    GameObject* other = GameObject::Create("OtherRoot");
    GameObject::Destroy(leaf);
    // Removes one of two components of the same type on one object; the tag checked below shows
    // that the right one stayed.
    GameObject::Destroy(gone);
    GameObject::Destroy(other);
    // Made and destroyed within the same frame, so it must be gone from its parent's children
    // without having lived through a frame.
    GameObject::Destroy(GameObject::Create("Inner", mid));
    Engine::Get().Frame(1.0 / 60);
    ASSERT_EQ(mid->childCount(), 1);
    EXPECT_EQ(mid->GetChild(0), keep);
    ASSERT_EQ(keep->components().size(), 1u);
    EXPECT_EQ(static_cast<Probe*>(keep->components()[0].get())->tag, "stays");
    EXPECT_EQ(Engine::Get().FindObject("OtherRoot"), nullptr);
    EXPECT_EQ(Engine::Get().roots().size(), 1u);
    // A parent destroyed with its children goes at once, its subtree with it.
    GameObject::Destroy(GameObject::Create("Child", keep));
    GameObject::Destroy(mid);
    Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(root->childCount(), 0);
}

// The main camera and the world bend are found among their live instances, not by walking the
// scene: the answer must stay the scene walk's (the first active, enabled, tagged one, depth first
// in child order, components in order) through every change a game makes to the scene.
template <class T, class Accept>
T* WalkFirst(const GameObject& o, const Accept& accept) {
    // An inactive or destroyed object ends the search for its whole subtree, since nothing below
    // it can be active.
    if (o.IsDestroyed() || !o.activeInHierarchy()) return nullptr;
    // The object's own components come before its children's, which makes this a depth-first
    // search from the top.
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed() && accept(*t)) return t;
    for (int i = 0; i < o.childCount(); ++i)
        if (T* t = WalkFirst<T>(*o.GetChild(i), accept)) return t;
    return nullptr;
}

TEST_F(SceneGraph, MainCameraAndBendAreTheSceneWalksFirstThroughRandomChanges) {
    // Activity and destruction are checked by the walk itself, so the two filters test only the
    // rest: being enabled and, for a camera, its object's tag.
    const auto tagged = [](const Camera& c) { return c.enabled() && c.gameObject()->tag == "MainCamera"; };
    const auto enabled = [](const WorldBend& b) { return b.enabled(); };
    // A fixed seed gives the same changes in each run, so a step number in a failure message can
    // be reached again.
    std::mt19937 rng(7);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Handles instead of plain pointers, because a step may destroy an object or free its memory;
    // such entries then read empty and are passed over.
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Camera>> cameras;
    std::vector<Ref<WorldBend>> bends;
    int changesWithAnAnswer = 0;
    for (int step = 0; step < 3000; ++step) {
        std::vector<GameObject*> live;
        for (auto& r : objects)
            if (GameObject* o = r.get()) live.push_back(o);
        GameObject* any = live.empty() ? nullptr : live[static_cast<size_t>(pick(static_cast<int>(live.size())))];
        // With fewer than six live objects the step only creates one, so the other cases can use
        // the drawn object without a null check. It also keeps the scene from dying out.
        switch (live.size() < 6 ? 0 : pick(10)) {
            // About one new object in three becomes a root, as do those made while nothing is
            // alive.
            case 0: objects.emplace_back(GameObject::Create("o", pick(3) ? any : nullptr)); break;
            case 1: {
                auto* c = any->AddComponent<Camera>();
                cameras.emplace_back(c);
                if (pick(2)) any->tag = "MainCamera";
                break;
            }
            case 2: bends.emplace_back(any->AddComponent<WorldBend>()); break;
            case 3: any->SetActive(!any->activeSelf()); break;
            case 4: any->tag = pick(2) ? "MainCamera" : "Untagged"; break;
            case 5: {
                // Drawn from the same list, so it can be the object itself or one of its
                // descendants; the comparison after the switch covers such requests too.
                GameObject* to = live[static_cast<size_t>(pick(static_cast<int>(live.size())))];
                any->SetParent(pick(4) ? to : nullptr);
                break;
            }
            // The index runs from 0 to 3 and can lie past the last sibling.
            case 6: any->SetSiblingIndex(pick(4)); break;
            case 7:
                if (pick(3)) {
                    if (!cameras.empty())
                        if (Camera* c = cameras[static_cast<size_t>(pick(static_cast<int>(cameras.size())))].get())
                            c->SetEnabled(!c->enabled());
                } else if (!bends.empty()) {
                    if (WorldBend* b = bends[static_cast<size_t>(pick(static_cast<int>(bends.size())))].get())
                        b->SetEnabled(!b->enabled());
                }
                break;
            // The copy may bring cameras and bends with it that are not in the two lists. They are
            // found by the walk but are not drawn for the switching in case 7.
            case 8: objects.emplace_back(GameObject::Instantiate(any, pick(2) ? any->parent() : nullptr)); break;
            case 9:
                if (pick(3)) GameObject::Destroy(any);
                else Engine::Get().Frame(1.0 / 60);  // garbage collection frees what was destroyed
                break;
        }
        Camera* walked = nullptr;
        WorldBend* walkedBend = nullptr;
        // Roots are searched in their order and the first hit is kept. Camera and bend are looked
        // for separately, as they may be under different roots.
        for (auto& r : Engine::Get().roots()) {
            if (!walked) walked = WalkFirst<Camera>(*r, tagged);
            if (!walkedBend) walkedBend = WalkFirst<WorldBend>(*r, enabled);
        }
        ASSERT_EQ(Camera::main(), walked) << "after step " << step;
        ASSERT_EQ(WorldBend::active(), walkedBend) << "after step " << step;
        // Two null answers also compare equal, so steps where both were found are counted, and the
        // test demands more than 300 of the 3000.
        changesWithAnAnswer += walked && walkedBend ? 1 : 0;
    }
    EXPECT_GT(changesWithAnAnswer, 300);  // the walk had something to find often enough
}

}  // namespace

namespace {

// The world position as the tree says it is: each object's own local values applied up the chain
// of GameObject parents, the same arithmetic as Transform::position, so the two agree exactly
// while every transform's link to its parent's transform is right.
Vec3 PositionByTree(const GameObject* o) {
    // The local position is a point in the parent's space. Each ancestor scales it, rotates it and
    // adds its own position, so a child at x = 1 under an unrotated parent at 10 with scale 2 ends
    // at 12.
    Vec3 p = o->transform().localPosition;
    for (const GameObject* g = o->parent(); g; g = g->parent()) {
        const Transform& t = g->transform();
        p = t.localPosition + Mat4::RotateVector(t.localEulerAngles, Scale(t.localScale, p));
    }
    return p;
}

// An empty component; it is there so that its link to its object's transform can be checked.
class Marker : public Behaviour<Marker> {};

TEST_F(SceneGraph, WorldPositionsFollowTheTreeThroughEveryChange) {
    // A random scene changed in every way a game changes one: each object's world position, read
    // from its transform's links, must be the tree's at once after every change, and a component
    // must reach its own object's transform.
    std::mt19937 rng(12);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Steps of one half from -10 to 10, as the draw of 0 to 40 becomes -20 to 20 before it is
    // halved.
    auto value = [&] { return static_cast<float>(pick(41) - 20) * 0.5f; };
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 6; ++i) objects.emplace_back(GameObject::Create("Root" + std::to_string(i)));
    for (int step = 0; step < 3000; ++step) {
        std::vector<GameObject*> live;
        for (auto& r : objects)
            if (GameObject* g = r.get()) live.push_back(g);
        // Destruction can empty the whole scene here, and the draws below need at least one object
        // to choose from.
        if (live.empty()) {
            objects.emplace_back(GameObject::Create("Again"));
            continue;
        }
        GameObject* any = live[static_cast<size_t>(pick(static_cast<int>(live.size())))];
        GameObject* other = live[static_cast<size_t>(pick(static_cast<int>(live.size())))];
        Transform& t = any->transform();
        switch (pick(12)) {
            case 0: objects.emplace_back(GameObject::Create("Child", any)); break;
            // Both values of the last argument are tried, and the two objects drawn can be the
            // same one or lie in one another's subtree.
            case 1: any->SetParent(pick(4) ? other : nullptr, pick(2) == 0); break;
            case 2: t.localPosition = {value(), value(), value()}; break;
            case 3: t.localPosition.z += value(); break;
            case 4: t.localPosition.x = value(); break;
            // The angle changes by up to 100 degrees either way, in steps of 5, so children are
            // swung round by their parents at uneven angles.
            case 5: t.localEulerAngles.y += value() * 10; break;
            // The x scale is between 1 and 1.75. No scale is zero, so SetPosition can still divide
            // by it when it works back to a local position.
            case 6: t.localScale = {1 + 0.25f * static_cast<float>(pick(4)), 1, 2}; break;
            case 7: t.SetPosition({value(), value(), value()}); break;
            case 8: t.Translate({0, value(), 0}); break;
            case 9: objects.emplace_back(GameObject::Instantiate(any, pick(2) ? other : nullptr)); break;
            case 10:
                if (pick(3)) GameObject::Destroy(any);
                else Engine::Get().Frame(1.0 / 60);  // garbage collection frees what was destroyed
                break;
            case 11: any->AddComponent<Marker>(); break;
        }
        // Every live object in the list is checked, not just the changed one, because moving or
        // reparenting an object also moves those below it.
        for (auto& r : objects) {
            GameObject* g = r.get();
            if (!g) continue;
            ASSERT_EQ(g->transform().gameObject(), g) << "after step " << step;
            ASSERT_EQ(g->transform().parent(), g->parent() ? &g->parent()->transform() : nullptr) << "after step " << step;
            const Vec3 world = g->transform().position(), tree = PositionByTree(g);
            ASSERT_TRUE(world == tree) << "after step " << step << ": " << g->name;
            // Compares addresses, not values: a component must reach the very transform of its
            // object, on copies as well.
            for (auto& c : g->components()) ASSERT_EQ(&c->transform(), &g->transform());
        }
    }
}

TEST_F(SceneGraph, AnObjectMadeWhereAnotherWasFreedStartsWithAFreshTransform) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    // None of these are the starting values, so anything left over in reused memory would show up
    // below.
    b->transform().localPosition = {1, 2, 3};
    b->transform().localEulerAngles = {0, 45, 0};
    b->transform().localScale = {2, 2, 2};
    GameObject::Destroy(a);
    Engine::Get().Frame(1.0 / 60);  // both freed
    // Two objects were freed and four are made, which gives the new ones more chances to land in
    // the freed places. Position, angles, scale, parent and owner must be fresh wherever they
    // land.
    for (int i = 0; i < 4; ++i) {
        GameObject* fresh = GameObject::Create("Fresh" + std::to_string(i));
        EXPECT_EQ(fresh->transform().parent(), nullptr);
        EXPECT_EQ(fresh->transform().localPosition, Vec3::zero());
        EXPECT_EQ(fresh->transform().localEulerAngles, Vec3::zero());
        EXPECT_EQ(fresh->transform().localScale, Vec3::one());
        EXPECT_EQ(fresh->transform().gameObject(), fresh);
    }
}

}  // namespace
