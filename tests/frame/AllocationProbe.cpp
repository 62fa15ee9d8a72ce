/*
 * Puts its own malloc family and operator new in front of glibc's allocator for the whole process,
 * and while counting is on sorts each allocation by who asked for it. Every allocating entry point
 * calls Note, which walks the call stack and compares its addresses with code ranges that Prepare
 * collected. Prepare therefore has to run before Start, and a library loaded after it is not
 * recognised, so its allocations count as the game's own. The state is global because the replaced
 * functions have no object to work with.
 */
#include "frame/AllocationProbe.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

// glibc's own allocator, under the names it keeps for replacements like this one.
extern "C" {
// Forwarding to these names keeps the replacements below from calling themselves.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace glacier::test {
namespace {

// Half-open span of code addresses: from is inside, to is not.
struct Range {
    uintptr_t from, to;
};
constexpr int kMaxRanges = 128;
Range gDriver[kMaxRanges];
std::atomic<int> gDriverCount{0};

std::atomic<bool> gCounting{false};
std::atomic<long> gOwn{0}, gDriverAllocs{0}, gStoreAllocs{0};
Range gStore[8];
std::atomic<int> gStoreCount{0};
bool gTrace = false;
constexpr long kTraced = 12;
// Set while this thread is inside Note. Walking or printing a stack may itself allocate, and
// without the flag that would call Note again without end.
thread_local bool tInside = false;

bool IsDriverLibrary(const char* name) {
    static const char* const kParts[] = {"/dri/", "_dri.so", "gallium", "libGL", "libEGL", "libglapi",
                                         "libepoxy", "libLLVM", "libgbm", "libdrm"};
    for (const char* part : kParts)
        if (std::strstr(name, part)) return true;
    return false;
}

// Callback of dl_iterate_phdr, run once per loaded object. It returns 0 throughout because any
// other value would stop the walk over the remaining libraries.
int AddRanges(dl_phdr_info* info, size_t, void*) {
    if (!info->dlpi_name) return 0;
    const bool driver = IsDriverLibrary(info->dlpi_name), store = std::strstr(info->dlpi_name, "libsqlite3");
    if (!driver && !store) return 0;
    Range* ranges = driver ? gDriver : gStore;
    std::atomic<int>& count = driver ? gDriverCount : gStoreCount;
    const int room = driver ? kMaxRanges : 8;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        // Return addresses on a stack point into code, so only loaded executable segments matter.
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
        const int n = count.load();
        if (n >= room) return 0;
        // Segment addresses are relative to the load base: base 0x7f0000000000 with p_vaddr 0x1000
        // and p_memsz 0x500 gives 0x7f0000001000 up to 0x7f0000001500.
        ranges[n] = {info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz};
        count.store(n + 1);
    }
    return 0;
}

bool InRanges(void* const* frames, int n, const Range* ranges, const std::atomic<int>& count) {
    const int k = count.load(std::memory_order_relaxed);
    for (int i = 0; i < n; ++i) {
        const auto at = reinterpret_cast<uintptr_t>(frames[i]);
        for (int r = 0; r < k; ++r)
            if (at >= ranges[r].from && at < ranges[r].to) return true;
    }
    return false;
}

void Note() {
    if (!gCounting.load(std::memory_order_relaxed) || tInside) return;
    tInside = true;
    // A fixed array on the stack needs no allocation. Callers more than 96 frames up are not seen.
    void* frames[96];
    const int n = backtrace(frames, 96);
    // The driver is tested first, so a stack that passes through both kinds of library counts
    // once, as the driver's.
    if (InRanges(frames, n, gDriver, gDriverCount)) {
        gDriverAllocs.fetch_add(1, std::memory_order_relaxed);
    } else if (InRanges(frames, n, gStore, gStoreCount)) {
        gStoreAllocs.fetch_add(1, std::memory_order_relaxed);
    } else {
        // fetch_add returns the old value, so k numbers the allocations from 1. Start zeroes the
        // counter, so each stretch traces its first 12 again.
        const long k = gOwn.fetch_add(1, std::memory_order_relaxed) + 1;
        if (gTrace && k <= kTraced) {
            static const char kHead[] = "---- own allocation\n";
            (void)!write(2, kHead, sizeof kHead - 1);
            // Writes straight to the descriptor, where backtrace_symbols would return a block from
            // malloc.
            backtrace_symbols_fd(frames, n, 2);
        }
    }
    tInside = false;
}

}  // namespace

void AllocationProbe::Prepare() {
    void* frames[4];
    backtrace(frames, 4);  // loads the unwinder now, not inside a counted allocation
    // Emptying both tables first lets Prepare be called again without entering a library twice.
    gDriverCount.store(0);
    gStoreCount.store(0);
    dl_iterate_phdr(AddRanges, nullptr);
    const char* trace = std::getenv("GLACIER_ALLOC_TRACE");
    gTrace = trace && *trace == '1';
}
void AllocationProbe::Start() {
    gOwn = 0;
    gDriverAllocs = 0;
    gStoreAllocs = 0;
    // Switched on last, once the counts are zero.
    gCounting = true;
}
// The counts stay readable until the next Start.
void AllocationProbe::Stop() { gCounting = false; }
long AllocationProbe::own() { return gOwn.load(); }
long AllocationProbe::driver() { return gDriverAllocs.load(); }
long AllocationProbe::storeLibrary() { return gStoreAllocs.load(); }
bool AllocationProbe::tracing() { return gTrace; }

}  // namespace glacier::test

using glacier::test::Note;

extern "C" {
void* malloc(size_t n) {
    Note();
    return __libc_malloc(n);
}
void* calloc(size_t a, size_t b) {
    Note();
    return __libc_calloc(a, b);
}
// Counts as one allocation even if the block shrinks or stays where it is.
void* realloc(void* p, size_t n) {
    Note();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t align, size_t n) {
    Note();
    return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) {
    Note();
    return __libc_memalign(align, n);
}
// Reports failure through its return value and leaves *out untouched then.
int posix_memalign(void** out, size_t align, size_t n) {
    Note();
    void* p = __libc_memalign(align, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t n) {
    Note();
    return __libc_memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), n);
}
}

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    // new must return a non-null pointer even for size 0, where malloc may return null, so at
    // least one byte is requested. The call goes to the malloc above, which does the counting.
    if (void* p = malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = aligned_alloc(static_cast<size_t>(a), n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
// All forms of delete end in the same free, which fits because plain and aligned blocks alike come
// from glibc's allocator.
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, std::size_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t) noexcept { free(p); }
void operator delete(void* p, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { free(p); }
