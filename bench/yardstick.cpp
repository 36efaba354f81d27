// The yardstick: tarvello's search as first written, kept as the baseline that
// the benchmarks measure against. Trial division with remainders by `%` on the
// 30030 wheel, one write per field, one FIONREAD keyboard query per candidate.
// It takes the same arguments and writes the same text for the benchmark runs
// (a count or an ending value, starts above 16); nothing else relies on it.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Gaps between wheel numbers, starting with 17 to 19. The last, 16, leads from 30031 to 30047,
// which is 17 one turn on, so an index may wrap modulo 5760.
std::uint16_t inc[5760];

void make_gaps() {
    std::uint32_t previous = 17;
    int i = 0;
    for (std::uint32_t n = 18; i < 5760; ++n) {
        if (n % 2 && n % 3 && n % 5 && n % 7 && n % 11 && n % 13) {
            inc[i++] = static_cast<std::uint16_t>(n - previous);
            previous = n;
        }
    }
}

// A short write counts as a failure too, and ends the process with status 1.
void put(char const* text, std::size_t length) {
    if (write(STDOUT_FILENO, text, length) != static_cast<ssize_t>(length)) std::exit(1);
}

bool key_waiting() {
    int count = 0;
    return ioctl(STDIN_FILENO, FIONREAD, &count) == 0 && count > 0;
}

long ticks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 98315 ticks per 5400 seconds: one second, 1000000 microseconds, gives 18.
    return static_cast<long>((now.tv_sec * 1000000LL + now.tv_nsec / 1000) * 98315 / 5400000000LL);
}

[[noreturn]] void quit(long strt) {
    char text[64];
    int const length = std::snprintf(text, sizeof text, "\nElapsed clock ticks: %lu ",
                                     static_cast<unsigned long>(ticks() - strt) & 0xffffffffUL);
    put(text, static_cast<std::size_t>(length));
    std::exit(0);
}

// Holds only from 17 up: 13, for one, divides itself in the first loop and comes out composite.
bool test(std::uint32_t prime) {
    std::uint32_t check = 2;
    int val = 1;
    static int const step[6] = {1, 2, 2, 4, 2, 4};
    for (int i = 0; i < 6; ++i) {
        if (prime % check == 0) {
            val = 0;
        } else {
            // Without a hit, check walks 2, 3, 5, 7, 11, 13 and ends on 17, where inc's first gap
            // applies.
            check += step[i];
        }
    }
    int plc = 5760;
    auto const psqrt = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(prime)));
    // The root itself must be tried, or 289 = 17 x 17 would pass as prime.
    while (check <= psqrt && val) {
        if (prime % check == 0) val = 0;
        check += inc[plc % 5760];
        ++plc;
    }
    return val != 0;
}

}  // namespace

int main(int argc, char** argv) {
    make_gaps();
    put("Tarvello ver 1.1\nOrmesk\nValdrane\n\n", 34);
    if (argc < 4 || std::strchr("cCeE", argv[2][0]) == nullptr) return 2;
    std::uint32_t prime = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    bool const counted = argv[2][0] == 'c' || argv[2][0] == 'C';
    std::uint32_t const arg = counted ? static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 0xffffffffu;
    std::uint32_t const endcnt = counted ? 0 : static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
    if (prime % 2 == 0) ++prime;
    if (prime < 17) return 2;

    std::uint32_t prmplc = 5760;
    std::uint64_t check = prime < 30030 ? 17 : prime / 30030 * 30030 + 17;
    while (check < prime) check += inc[prmplc++ % 5760];
    prime = static_cast<std::uint32_t>(check);

    long const strt = ticks();
    std::uint32_t cnt = 0;
    while (cnt < arg) {
        bool const is_prime = test(prime);
        // Comes before the write, so a prime equal to endcnt is still listed and a larger one is
        // not.
        if (endcnt != 0 && prime > endcnt) quit(strt);
        if (is_prime) {
            ++cnt;
            char field[32];
            std::snprintf(field, sizeof field, "%16lu", static_cast<unsigned long>(prime));
            put(field, 16);
        }
        if (key_waiting()) quit(strt);
        std::uint32_t const gap = inc[prmplc++ % 5760];
        // Ends the run at the top of 32 bits, where the sum would wrap round to small numbers.
        if (prime > 0xffffffffu - gap) break;
        prime += gap;
    }
    quit(strt);
}
