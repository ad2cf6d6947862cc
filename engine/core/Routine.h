// Routines: behaviour code that spans frames, written as C++20 coroutines.
//
//   Routine Fade() {
//       while (alpha > 0) { alpha -= 0.1f; co_await NextFrame(); }
//       co_await WaitForSeconds(0.5f);
//       co_await WaitForEndOfFrame();   // resumes after this frame is rendered
//   }
//   StartCoroutine(Fade());
//
// A routine runs at once up to its first wait. It belongs to the behaviour that started it and
// ends with it (destroyed, or its object deactivated), or by StopCoroutine / StopAllCoroutines.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace Korvane::Engine {

enum class RoutineWait { None, NextFrame, Seconds, EndOfFrame, Done };

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        float seconds = 0;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            wait = RoutineWait::Done;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    RoutineWait Wait() const { return handle ? handle.promise().wait : RoutineWait::Done; }
    float WaitSeconds() const { return handle ? handle.promise().seconds : 0; }
    void Resume() {
        if (handle && !handle.done()) {
            handle.promise().wait = RoutineWait::None;
            handle.resume();
        }
    }

private:
    void Destroy() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait kind;
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
} // namespace detail

inline detail::WaitAwaiter NextFrame() { return {RoutineWait::NextFrame}; }
inline detail::WaitAwaiter WaitForSeconds(float seconds) { return {RoutineWait::Seconds, seconds}; }
inline detail::WaitAwaiter WaitForEndOfFrame() { return {RoutineWait::EndOfFrame}; }

} // namespace Korvane::Engine
