#include "engine/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
bool later(const auto& a, const auto& b) {
    if (a.wake != b.wake) return a.wake > b.wake;
    return a.seq > b.seq;
}
}  // namespace

void Wait::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.scheduler->suspend(p.slot, seconds);
}

Scheduler::~Scheduler() { killAll(); }

RoutineTicket Scheduler::start(Routine routine, Object* owner) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.handle = h;
    s.owner = owner;
    s.inUse = true;
    s.running = false;
    s.cancelled = false;
    h.promise().scheduler = this;
    h.promise().slot = index;
    ++live_;
    RoutineTicket ticket{index, s.gen};
    run(index);
    return ticket;
}

void Scheduler::run(std::uint32_t index) {
    Routine::Handle h = slots_[index].handle;
    slots_[index].running = true;
    h.resume();
    // The routine may have started others meanwhile, so the slot is looked up again.
    Slot& s = slots_[index];
    s.running = false;
    if (h.done() || s.cancelled) release(index);
}

void Scheduler::release(std::uint32_t index) {
    Slot& s = slots_[index];
    if (!s.inUse) return;
    Routine::Handle h = s.handle;
    s.handle = nullptr;
    s.inUse = false;
    s.cancelled = false;
    s.owner = nullptr;
    ++s.gen;  // every queued wake-up of this slot is now stale
    free_.push_back(index);
    --live_;
    if (h) h.destroy();
}

void Scheduler::suspend(std::uint32_t index, double seconds) {
    Slot& s = slots_[index];
    // A wait shorter than a frame lasts exactly one frame: it can never be due in the
    // frame in which it began, because every frame advances the clock.
    double wake = now_ + std::max(seconds - kTolerance, 1e-9);
    pushEntry({wake, nextSeq_++, index, s.gen});
}

void Scheduler::kill(RoutineTicket t) {
    if (t.slot >= slots_.size()) return;
    Slot& s = slots_[t.slot];
    if (!s.inUse || s.gen != t.gen) return;
    if (s.running) {
        s.cancelled = true;
    } else {
        release(t.slot);
    }
}

bool Scheduler::alive(RoutineTicket t) const {
    return t.slot < slots_.size() && slots_[t.slot].inUse && slots_[t.slot].gen == t.gen &&
           !slots_[t.slot].cancelled;
}

void Scheduler::resumeDue() {
    due_.clear();
    while (!heap_.empty() && heap_.front().wake <= now_) due_.push_back(popEntry());
    std::sort(due_.begin(), due_.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
    // Routines resumed here may start, kill or re-queue others; a routine that waits
    // again now is due in a later frame at the earliest.
    for (std::size_t i = 0; i < due_.size(); ++i) {
        Entry e = due_[i];
        const Slot& s = slots_[e.slot];
        if (!s.inUse || s.gen != e.gen || s.cancelled) continue;
        run(e.slot);
    }
    due_.clear();
}

void Scheduler::killAll() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].inUse && !slots_[i].running) release(i);
        else if (slots_[i].inUse) slots_[i].cancelled = true;
    heap_.clear();
}

void Scheduler::pushEntry(const Entry& e) {
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), [](const Entry& a, const Entry& b) { return later(a, b); });
}

Scheduler::Entry Scheduler::popEntry() {
    std::pop_heap(heap_.begin(), heap_.end(), [](const Entry& a, const Entry& b) { return later(a, b); });
    Entry e = heap_.back();
    heap_.pop_back();
    return e;
}

}  // namespace engine
