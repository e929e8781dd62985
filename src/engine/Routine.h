// Timed sequences: a component's routine that runs across frames as a C++ coroutine.
// Game code writes `co_await wait(0.05);`; the engine owns every running routine and ties
// it to the object that started it.
#pragma once

#include <cstdint>
#include <exception>

#include "engine/Coroutine.h"
#include "engine/Pool.h"

namespace engine {

class Scheduler;

class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        double waitSeconds = 0;

        // A sequence's frame comes from the engine's pool: starting one every jump or
        // lane change does not reach the heap.
        static void* operator new(std::size_t size) { return BlockPool::shared().allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { BlockPool::shared().deallocate(p, size); }

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        // Nothing runs until the scheduler starts the routine, which then runs its first
        // step at once, inside the call that starts it.
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_;
};

// Awaiting a wait of w seconds: the routine goes on in the first later frame at which at
// least w seconds of game time have passed since the wait began.
struct Wait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

inline Wait wait(double seconds) { return Wait{seconds}; }

}  // namespace engine
