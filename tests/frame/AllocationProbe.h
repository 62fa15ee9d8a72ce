#pragma once
// Counts the heap allocations a stretch of the game makes, in a test binary: operator new in all
// its forms and the C allocator (malloc, calloc, realloc, the aligned forms) are replaced for the
// whole process. While counting, an allocation whose call stack passes through the GL driver (the
// system's libGL/EGL/GLX, Mesa's dri and gallium drivers, LLVM as llvmpipe uses it, the epoxy
// loader) is the driver's and is counted apart; every other one, made on any thread, is the
// game's own, except those inside SQLite (the save store's library, within a frame's one commit
// of its saves), which are counted apart too. Link AllocationProbe.cpp into exactly one test
// binary.
#include <cstdint>
#include <string>

namespace glacier::test {

struct AllocationProbe {
    /// Finds the driver's libraries among those loaded now (call after the GL context exists and
    /// has drawn once) and readies the stack walker.
    static void Prepare();
    static void Start();  // zeroes the counts and counts from here
    static void Stop();
    static long own();     // the game's own allocations since Start
    static long driver();        // the driver's
    static long storeLibrary();  // SQLite's, while it writes a frame's saves
    /// With GLACIER_ALLOC_TRACE=1 in the environment the first few own allocations of each
    /// counted stretch print their call stacks on stderr (for finding them; tests never need it).
    static bool tracing();
};

}  // namespace glacier::test
