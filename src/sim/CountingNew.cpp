// The program's operator new, counting every heap allocation (the C++ library's other forms
// of new, and every delete, go through the standard ones, which use these). Linked only into
// the programs that report allocations per frame; the tests keep the library's own, so the
// sanitizers see theirs.
#include <atomic>
#include <cstdlib>
#include <new>

#include "sim/HeapCount.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
std::uint64_t allocations() { return g_allocations.load(std::memory_order_relaxed); }
const bool g_registered = (sim::countHeapAllocationsWith(&allocations), true);
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
