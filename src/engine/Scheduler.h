// Runs the timed sequences of one engine. A sequence belongs to the object that started it
// and ends unfinished when that object is hidden or removed; several instances of one
// sequence may run at once. Waits count game time, so a pause does not stop them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Object;

struct RoutineTicket {
    std::uint32_t slot = 0;
    std::uint32_t gen = 0;
};

class Scheduler {
public:
    // Two frames 1/60 s apart must satisfy a wait of 1/30 s although the clock sums
    // rounded frame times; this is how much shorter than asked a wait may be.
    static constexpr double kTolerance = 1e-6;

    // Room for the sequences a scene runs at once, so the first ones do not grow the lists.
    Scheduler() {
        slots_.reserve(64);
        free_.reserve(64);
        heap_.reserve(64);
        due_.reserve(64);
    }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // The game time of the frame being run; waits begun now count from it.
    void setClock(double now) { now_ = now; }
    double now() const { return now_; }

    // Takes the routine over and runs its first step at once.
    RoutineTicket start(Routine routine, Object* owner);
    // Ends the routine unfinished (a no-op if it has already ended). A routine that is
    // running when it is killed stops at its next wait.
    void kill(RoutineTicket ticket);
    bool alive(RoutineTicket ticket) const;
    // Resumes, one after the other in the order their waits began, the routines whose
    // wait is over at the current clock.
    void resumeDue();
    void killAll();
    std::size_t running() const { return live_; }

    // Called from a routine's co_await.
    void suspend(std::uint32_t slot, double seconds);

private:
    struct Slot {
        Routine::Handle handle;
        Object* owner = nullptr;
        std::uint32_t gen = 1;
        bool inUse = false;
        bool running = false;
        bool cancelled = false;
    };
    struct Entry {
        double wake;
        std::uint64_t seq;
        std::uint32_t slot;
        std::uint32_t gen;
    };

    void run(std::uint32_t slot);
    void release(std::uint32_t slot);
    void pushEntry(const Entry& e);
    Entry popEntry();

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<Entry> heap_;  // min-heap on (wake, seq)
    std::vector<Entry> due_;
    double now_ = 0;
    std::uint64_t nextSeq_ = 0;
    std::size_t live_ = 0;
};

}  // namespace engine
