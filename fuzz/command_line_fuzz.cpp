// libFuzzer target for the whole command line: the input, split at NUL bytes,
// is the argument list. The run goes through recording services whose
// keyboard reports a key after a few hundred candidates, so that every run ends
// quickly, whatever its count or ending value. The output must be the banner
// followed by exactly one of: the usage text, "Wrong arguments", or ascending
// primes (with no prime skipped between them) and the closing report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "run/messages.hpp"
#include "run/value.hpp"
#include "support/recording_services.hpp"

namespace {

using tarvello::testing::RecordingServices;

// Deterministic Miller-Rabin for 32-bit n: the bases 2, 7 and 61 decide
// every n below 4,759,123,141. Independent of the program's test.
std::uint64_t power_mod(std::uint64_t base, std::uint64_t exponent, std::uint64_t n) {
    std::uint64_t result = 1;
    for (base %= n; exponent != 0; exponent >>= 1, base = base * base % n) {
        if (exponent & 1) result = result * base % n;
    }
    return result;
}

bool is_prime(std::uint64_t n) {
    if (n < 2) return false;
    for (std::uint64_t p : {2, 3, 5, 7, 11, 13, 61}) {
        if (n % p == 0) return n == p;
    }
    std::uint64_t d = n - 1;
    int shifts = 0;
    for (; d % 2 == 0; d /= 2) ++shifts;
    for (std::uint64_t a : {2, 7, 61}) {
        std::uint64_t x = power_mod(a, d, n);
        if (x == 1 || x == n - 1) continue;
        bool composite = true;
        for (int i = 1; i < shifts && composite; ++i) {
            x = x * x % n;
            composite = x != n - 1;
        }
        if (composite) return false;
    }
    return true;
}

void require(bool ok) {
    if (!ok) std::abort();
}

bool no_prime_between(std::uint64_t lo, std::uint64_t hi) {
    for (std::uint64_t n = lo; n < hi; ++n) {
        if (is_prime(n)) return false;
    }
    return true;
}

std::uint64_t field_value(std::string_view field) {
    std::size_t const digits = field.find_first_not_of(' ');
    require(digits != std::string_view::npos && digits >= 6);
    std::uint64_t value = 0;
    for (char c : field.substr(digits)) {
        require(c >= '0' && c <= '9');
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// Ascending primes from the first prime at or above start, none skipped,
// then the report.
void check_listing(std::string_view text, std::uint32_t start) {
    std::string_view const report = tarvello::messages::elapsed;
    std::size_t const end = text.rfind(report);
    require(end != std::string_view::npos && end % 16 == 0);
    std::string_view const ticks = text.substr(end + report.size());
    require(ticks.size() >= 2 && ticks.back() == ' ' && ticks.find_first_not_of("0123456789") == ticks.size() - 1);
    std::uint64_t previous = start <= 2 ? 2 : start;
    bool first = true;
    for (std::size_t at = 0; at < end; at += 16) {
        std::uint64_t const value = field_value(text.substr(at, 16));
        require(is_prime(value) && value >= previous && (first || value > previous));
        require(no_prime_between(first ? previous : previous + 1, value));
        previous = value;
        first = false;
    }
}

void check(std::string_view out, std::vector<char const*> const& argv) {
    std::string_view const banner = tarvello::messages::banner;
    require(out.substr(0, banner.size()) == banner);
    std::string_view const rest = out.substr(banner.size());
    if (argv.size() < 2) {
        std::string const usage = std::string(tarvello::messages::usage_before_name) + argv[0] +
                                  std::string(tarvello::messages::usage_after_name);
        require(rest == usage);
    } else if (rest == tarvello::messages::wrong_arguments) {
        require(argv.size() == 3 || std::string_view("cCeE").find(argv[2][0]) == std::string_view::npos);
    } else {
        check_listing(rest, tarvello::read_value(argv[1]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::vector<std::string> args{"tarvello"};
    std::string current;
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (size != 0 && args.size() < 64) args.push_back(current);
    std::vector<char const*> argv;
    for (auto const& arg : args) argv.push_back(arg.c_str());

    RecordingServices services;
    services.key_at_poll = 300;
    services.ticks_per_reading = 7;
    try {
        tarvello::run_program<tarvello::verdicts::ThreadedVerdicts>(static_cast<int>(argv.size()), argv.data(),
                                                                    services.kernel, services);
    } catch (RecordingServices::Exited const& exited) {
        require(exited.status == 0);
        check(services.output, argv);
        return 0;
    }
    std::abort();  // the program never returns but through its exit
}
