#pragma once
// Counts heap allocations made through global operator new in fc-bench, so
// cases can report allocations per frame.

#include <cstdint>

namespace fc::bench {

uint64_t AllocationCount();

}  // namespace fc::bench
