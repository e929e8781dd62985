/*
 * Reports allocations through a registered counter; the pointer is null before any start-up code
 * runs, so early registration is kept.
 */
#include "shared/HeapCount.h"

namespace sim {

namespace {
std::uint64_t (*g_counter)() = nullptr;
}

std::int64_t heapAllocations() { return g_counter ? static_cast<std::int64_t>(g_counter()) : -1; }

void countHeapAllocationsWith(std::uint64_t (*counter)()) { g_counter = counter; }

}  // namespace sim
