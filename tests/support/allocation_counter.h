#pragma once
// Counts every global operator new of the process, so a test or a benchmark can show that a
// stretch of frames allocates nothing. Only an executable that links allocation_counter.cpp has
// it: that file replaces the global allocation functions for the whole program.

#include <cstdint>

namespace test_support {

// Allocations since the process started, on every thread.
uint64_t AllocationCount();

}  // namespace test_support
