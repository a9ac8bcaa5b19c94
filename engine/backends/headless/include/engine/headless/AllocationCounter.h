#pragma once
// Counts the program's heap allocations, for the tests and benchmarks that
// check that a steady frame allocates nothing.
//
// Include this header in exactly ONE source file of an executable: it
// replaces the program's global operator new and delete (a replacement can't
// be inline, so a second inclusion would define them twice). Other sources
// read the counters through AllocationCount.h.
//
//     engine::allocations::start();
//     runSteadyFrames();
//     EXPECT_EQ(engine::allocations::stop(), 0);

#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/headless/AllocationCount.h"

// The replacements pair malloc with free on purpose; the compiler's
// new/delete pairing check does not apply to them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (engine::allocations::counting) {
        ++engine::allocations::count;
        if (n > engine::allocations::largest) engine::allocations::largest = n;
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop
