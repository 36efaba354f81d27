// The allocator of tarvello-verify built again for the tests: one thread,
// which TARVELLO_TEST_STARVED_THREAD names, is refused every large
// allocation (1 MiB or more, such as a segment's sieve), as a thread that
// starts when the system has little memory left. Threads count in the order
// of their first large allocation: 1 is the first to ask for one.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t large = 1024 * 1024;

std::atomic<int> threads_seen{0};
thread_local int this_thread = 0;  // 0: no large allocation yet

int starved_thread() {
    static int const starved = [] {
        char const* const setting = std::getenv("TARVELLO_TEST_STARVED_THREAD");
        return setting == nullptr ? 0 : std::atoi(setting);
    }();
    return starved;
}

}  // namespace

void* operator new(std::size_t size) {
    if (size >= large) {
        if (this_thread == 0) this_thread = ++threads_seen;
        if (this_thread == starved_thread()) throw std::bad_alloc();
    }
    if (void* const memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
