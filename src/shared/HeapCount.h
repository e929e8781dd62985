// How many heap allocations the process has made, for the benchmarks' "allocations per
// frame". Only programs that link the counting allocator (src/sim/CountingNew.cpp: the
// simulator, the windowed game and the benchmarks) count; the others report none counted.
#pragma once

#include <cstdint>

namespace sim {

// The allocations so far, or -1 when this program does not count them.
std::int64_t heapAllocations();
// Called once by the counting allocator when the program starts.
void countHeapAllocationsWith(std::uint64_t (*counter)());

}  // namespace sim
