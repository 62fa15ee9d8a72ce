#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"

namespace glacier {

/// A node of the scene graph: name, tag, layer, active flag, ordered children and components.
/// Objects are owned by the engine (roots) or by their parent; code holds raw pointers only for the
/// moment and `Ref<GameObject>` across frames.
class GameObject : public Object {
    // The fields read on every visit (transform, parent, state, layer) come first, next to the
    // object's header, so that reaching them costs one cache line where the object allows.
    Transform* transform_;
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;

public:
    int layer = 0;

private:
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;

public:
    /// A new active object, child of `parent` or a root of the current scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    /// A deep copy of `original` (children and copyable components), named "<name>(Clone)".
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, Vec3 worldPos, Vec3 worldEuler,
                                   GameObject* parent);
    /// Destroys the object and its subtree now (handles read empty at once) or after a delay.
    static void Destroy(GameObject* obj, float delaySeconds = 0.0f);
    static void Destroy(Component* c);

    explicit GameObject(std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    GameObject* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world position is kept, else the local values.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Makes room for `count` children, so that pools parenting objects here at run time do not
    /// reallocate in the game loop.
    void ReserveChildren(int count) { children_.reserve(static_cast<size_t>(count > 0 ? count : 0)); }
    GameObject* GetChild(int i) const;
    /// Direct child by name, or a "a/b/c" path of names; skips destroyed objects.
    GameObject* Find(std::string_view path) const;
    /// Position among the parent's children.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// This object's or the first descendant's (depth first, child order) component of type T.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_) {
            if (ch->IsDestroyed()) continue;
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_)
            if (!ch->IsDestroyed()) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    /// Calls OnMessage(name, arg) on each component; true when one handled it.
    bool SendMessage(std::string_view name, const MessageArg& arg = {});

    /// Scene the object belongs to (roots only matter); persistent objects survive scene loads.
    bool persistent() const;

private:
    friend class Engine;
    friend class Component;
    void Attach(std::shared_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);
    void MarkDestroyed();
    void MarkSubtreeDestroyed();
    static GameObject* CloneTree(const GameObject* src, GameObject* parent, CloneMap& map);
    /// CloneTree, also when `parent` lies inside `original`.
    static GameObject* CloneUnder(const GameObject* original, GameObject* parent, CloneMap& map);
    /// Sets parent_ and the transform's link to the parent's transform together.
    void LinkParent(GameObject* p) {
        parent_ = p;
        transform_->parent_ = p ? p->transform_ : nullptr;
    }
};

}  // namespace glacier
