#include "backends/render/HeapTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace glacier {

void KeepHeapForFrames() {
#if defined(__GLIBC__)
    // Blocks up to 32 MiB come from the heap rather than from their own mappings, and the heap
    // keeps up to 64 MiB of free space at its top instead of trimming it after every free.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

}  // namespace glacier
