#pragma once
// The counters behind AllocationCounter.h, without its replacement of
// operator new: any source of an executable that includes AllocationCounter.h
// once may read them.
//
//     engine::allocations::start();
//     auto map = loadSomething();
//     engine::allocations::stop();
//     EXPECT_LT(engine::allocations::largest, size_t(1) << 20);

#include <cstddef>

namespace engine::allocations {
inline bool counting = false;
inline long count = 0;
inline std::size_t largest = 0;  // the largest single request while counting
inline void start() {
    count = 0;
    largest = 0;
    counting = true;
}
// Stops counting; the number of allocations since start().
inline long stop() {
    counting = false;
    return count;
}
}  // namespace engine::allocations
