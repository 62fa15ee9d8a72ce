#pragma once
#include <coroutine>
#include <functional>
#include <utility>

namespace glacier {

/// What a suspended task waits for before the engine resumes it.
struct TaskWait {
    enum class Kind { Frame, Seconds, SecondsRealtime, Until } kind = Kind::Frame;
    double until = 0;                 // game or unscaled time to resume at
    std::function<bool()> condition;  // for Until
};

/// A resumable operation (C++20 coroutine) run by the engine once per frame after Update.
/// Write `co_await NextFrame{}`, `co_await WaitForSeconds{1.5f}`, `co_await WaitUntil{pred}`.
class Task {
public:
    struct promise_type {
        TaskWait wait;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) { destroy(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Task(const Task&) = delete;
    ~Task() { destroy(); }

    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

private:
    void destroy() { if (h_) { h_.destroy(); h_ = {}; } }
    Handle h_{};
};

double EngineGameTime();
double EngineUnscaledTime();

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { h.promise().wait = {TaskWait::Kind::Frame, 0, {}}; }
    void await_resume() const noexcept {}
};

/// Waits this many seconds of scaled game time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const {
        h.promise().wait = {TaskWait::Kind::Seconds, EngineGameTime() + seconds, {}};
    }
    void await_resume() const noexcept {}
};

/// Waits this many seconds of unscaled time (runs while the game's time is stopped).
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const {
        h.promise().wait = {TaskWait::Kind::SecondsRealtime, EngineUnscaledTime() + seconds, {}};
    }
    void await_resume() const noexcept {}
};

/// Waits until the condition holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Task::Handle h) { h.promise().wait = {TaskWait::Kind::Until, 0, std::move(condition)}; }
    void await_resume() const noexcept {}
};

}  // namespace glacier
