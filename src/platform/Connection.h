#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glacier {

class ConnectionBase;

/// Every connection of the game by name. A connection is a call from one subsystem into another
/// that it does not link or that is built later (the track telling the page that a run ended, the
/// hero asking the camera to follow). The content layer binds each one when it builds a scene, and
/// the scene build then asks for the open ones, so none can be left unset without anyone noticing.
class Connections {
public:
    Connections() = delete;

    /// Names of the connections with no target, sorted ("HeroHooks.handleGameOver", ...).
    static std::vector<std::string> Open();
    /// Names of the connections bound to a "not built yet" target, with the subsystem each waits
    /// for, sorted by name.
    static std::vector<std::pair<std::string, std::string>> NotBuiltYet();
    /// Every connection's name, sorted.
    static std::vector<std::string> All();
    /// Empties every connection whose name starts with `group` followed by '.' (tests).
    static void UnbindGroup(std::string_view group);
    /// Empties every connection (tests).
    static void UnbindAll();
    /// The connection of that name, or nullptr.
    static ConnectionBase* Find(std::string_view name);

    /// The check a scene build ends with: when a connection is open, writes
    /// "<scene> was built with open connections: a, b" to stderr and returns false.
    static bool Check(std::string_view scene);

private:
    friend class ConnectionBase;
    static std::vector<ConnectionBase*>& Registry();
};

/// The part of a connection that does not depend on its signature: its name and its state.
class ConnectionBase {
public:
    explicit ConnectionBase(const char* name);
    ConnectionBase(const ConnectionBase&) = delete;
    ConnectionBase& operator=(const ConnectionBase&) = delete;
    ~ConnectionBase();

    /// "Group.member", fixed for the life of the program.
    const char* name() const { return name_; }
    /// True once a target (real or "not built yet") is bound.
    bool bound() const { return bound_; }
    /// The subsystem a "not built yet" target waits for; empty for a real target or none.
    const std::string& notBuiltYet() const { return notBuiltYet_; }

    virtual void Unbind() = 0;

protected:
    void MarkBound(std::string waitingFor) {
        bound_ = true;
        notBuiltYet_ = std::move(waitingFor);
    }
    void MarkOpen() {
        bound_ = false;
        notBuiltYet_.clear();
    }

private:
    const char* name_;
    bool bound_ = false;
    std::string notBuiltYet_;
};

template <class Signature>
class Connection;

/// A typed connection. Calling it calls its target; an open connection (possible only outside the
/// game's own scenes, whose build refuses to run with one) returns the default value of R.
template <class R, class... Args>
class Connection<R(Args...)> final : public ConnectionBase {
public:
    using Target = std::function<R(Args...)>;

    explicit Connection(const char* name) : ConnectionBase(name) {}

    /// Binds the real target.
    void Bind(Target target) {
        target_ = std::move(target);
        if (target_) MarkBound({});
        else MarkOpen();
    }
    /// Binds the stand-in of a subsystem that is not built yet: what the game does until it is
    /// (nothing when `interim` is empty). `subsystem` names what it waits for. A real target
    /// already bound stays: the subsystem has landed, and its stand-in line is left over.
    void BindNotBuiltYet(std::string subsystem, Target interim = {}) {
        if (bound() && notBuiltYet().empty()) return;
        target_ = interim ? std::move(interim) : Target([](Args...) { return R(); });
        MarkBound(std::move(subsystem));
    }
    void Unbind() override {
        target_ = nullptr;
        MarkOpen();
    }
    /// Tests bind fakes the short way: `HeroHooks::handleGameOver = [&] { ++ends; };`.
    Connection& operator=(Target target) {
        Bind(std::move(target));
        return *this;
    }
    Connection& operator=(std::nullptr_t) {
        Unbind();
        return *this;
    }

    /// The bound target (tests wrap it to watch the calls go through).
    const Target& target() const { return target_; }

    R operator()(Args... args) const {
        if (target_) return target_(std::forward<Args>(args)...);
        return R();
    }

private:
    Target target_;
};

}  // namespace glacier
