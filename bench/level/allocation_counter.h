#pragma once
// Counts every global operator new of the process, so a benchmark can report the
// allocations of a steady frame (the budget is none). Linking allocation_counter.cpp
// replaces the global allocation functions.

#include <cstdint>

namespace bench {

// Allocations since the process started, on every thread.
uint64_t AllocationCount();

}  // namespace bench
