#pragma once
#include <memory>
#include <type_traits>

namespace glacier {

class Engine;

/// Base of everything the engine owns (game objects and components). A destroyed object stays in
/// memory until the end of the frame, but every handle to it reads as empty at once.
class Object {
public:
    Object() = default;
    Object(const Object&) : Object() {}  // a copy is a new object: identity is never copied
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    bool IsDestroyed() const { return destroyed_; }

protected:
    friend class Engine;
    friend class GameObject;
    template <class> friend class Ref;
    std::weak_ptr<Object> self_;
    bool destroyed_ = false;
};

/// Weak handle to an engine object: reads as empty (nullptr) once the object is destroyed, so
/// "skip, never crash" is the natural path for code holding scene references.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { assign(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { assign(o.get()); }

    /// The object, or nullptr when empty or destroyed.
    T* get() const { return (p_ && !w_.expired() && !p_->IsDestroyed()) ? p_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { w_.reset(); p_ = nullptr; }

private:
    void assign(T* p) {
        p_ = p;
        if (p) w_ = static_cast<const Object*>(p)->self_;
    }
    std::weak_ptr<Object> w_;
    T* p_ = nullptr;
};

}  // namespace glacier
