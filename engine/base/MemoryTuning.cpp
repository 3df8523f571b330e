// The allocator's setting for big blocks (glibc only; elsewhere the allocator's own behaviour stays).
#include "engine/base/MemoryTuning.h"

#include <cstdlib>  // brings in the C library's own macros, __GLIBC__ among them

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void keepLargeBlocksReturnable() {
#if defined(__GLIBC__)
    // Setting the threshold by hand also switches its growth off.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace eng
