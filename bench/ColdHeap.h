#pragma once

#include "platform/office/OfficePackage.h"

#include <malloc.h>

namespace bench {

// Starts every run as a single one in the program does: the heap's free pages handed back to
// the system, and no parts kept from an earlier opening of the file. Otherwise a small run
// reuses the pages its predecessor freed while a large one, whose frees the allocator returns at
// once, pays for new pages each time, and sizes compared against each other run under unlike
// conditions.
inline void ColdHeap() {
    office::Package::ForgetClosedParts();
    malloc_trim(0);
}

} // namespace bench
