// Runs whose memory runs short: this program's allocations fail, on the
// test's own thread, from a chosen size up.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "support/expected_output.hpp"
#include "support/recording_services.hpp"
#include "support/sieve.hpp"

namespace {

// Allocations of this size or more fail while a test asks for it.
thread_local std::size_t refused_from = SIZE_MAX;

void* allocate(std::size_t size, std::size_t alignment) {
    if (size >= refused_from) throw std::bad_alloc();
    void* memory = nullptr;
    if (posix_memalign(&memory, std::max(alignment, sizeof(void*)), size == 0 ? 1 : size) != 0) {
        throw std::bad_alloc();
    }
    return memory;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size) { return allocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace tarvello::testing {
namespace {

struct Refusing {
    explicit Refusing(std::size_t from) { refused_from = from; }
    ~Refusing() { refused_from = SIZE_MAX; }
};

// The blocks ahead for 8 threads take a ring of 32 slots of 2 KiB of
// verdicts; one thread needs one slot, and each thread its room of about
// 40 KiB to decide blocks in. A count of 3,000 primes near 4 x 10^9 spans
// several blocks, on which a run with its threads would start helpers.
TEST(OutOfMemory, ARunThatCannotHaveTheBlocksAheadRunsOnOneThread) {
    RecordingServices services;
    services.run_threads = 8;
    services.output.reserve(64 * 1024);
    Outcome outcome;
    {
        Refusing const refusing(48 * 1024);
        outcome = run({"4000000000", "c", "3000"}, services);
    }
    EXPECT_EQ(outcome.output, banner + sieved_fields(4'000'000'000, 4'001'000'000, 3000) + report(0));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(services.errors, "");
    EXPECT_EQ(services.helpers_asked, 0u);
}

// Even one thread's needs cannot be had: what was written is kept, the
// problem is named, and the status is 1.
TEST(OutOfMemory, ARunThatCannotHaveOneBlockFailsWithStatusOne) {
    for (unsigned const threads : {1u, 8u}) {
        RecordingServices services;
        services.run_threads = threads;
        services.output.reserve(4096);
        Outcome outcome;
        {
            Refusing const refusing(16 * 1024);
            outcome = run({"0", "c", "100"}, services);
        }
        EXPECT_EQ(outcome.output, banner + fields({2, 3, 5, 7, 11, 13})) << threads << " threads";
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(services.errors, "tarvello: not enough memory for the search\n");
    }
}

}  // namespace
}  // namespace tarvello::testing
