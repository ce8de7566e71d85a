#pragma once

#include <malloc.h>

namespace bench {

// Hands the heap's free pages back to the system, untimed before each run, so that every run,
// small or large, starts as a single one in the program does. Otherwise a small run reuses the
// pages its predecessor freed while a large one, whose frees the allocator returns at once, pays
// for new pages each time, and sizes compared against each other run under unlike conditions.
inline void ColdHeap() {
    malloc_trim(0);
}

} // namespace bench
