// The search run and its report.
#include "search.hpp"

#include <array>
#include <charconv>
#include <functional>
#include <limits>
#include <optional>

#include "field.hpp"
#include "messages.hpp"
#include "small_primes.hpp"
#include "wheel/lookahead.hpp"
#include "wheel/wheel.hpp"

namespace tarvello {

namespace {

// Odd starts stay; an even one moves up to the next odd number, except 2,
// which is itself prime and is listed by the small-primes phase.
std::uint32_t raise_even_start(std::uint32_t prime) {
    return prime % 2 == 0 && prime != 2 ? prime + 1 : prime;
}

}  // namespace

void quit(std::uint32_t strt, Services& services) {
    // Unsigned subtraction gives the whole elapsed count even if the readings
    // pass 2^32 during the run.
    std::uint32_t const elapsed = services.clock() - strt;
    std::array<char, 11> digits{};
    auto const end = std::to_chars(digits.data(), digits.data() + digits.size(), elapsed).ptr;
    services.write(messages::elapsed);
    services.write({digits.data(), static_cast<std::size_t>(end - digits.data())});
    services.write(" ");
    services.exit(0);
}

namespace {

// The passes, one per candidate, until a stop rule or the top of the range.
// Everything the loop changes is a value of its own here: none of it has
// its address taken, so it stays in registers across the calls to the
// services.
void run_passes(wheel::Candidate candidate, std::uint32_t const arg, std::uint32_t const endcnt, std::uint32_t cnt,
                wheel::Lookahead& verdicts, Services& services) {
    AscendingFields fields;
    while (cnt < arg) {
        if (endcnt != 0 && candidate.prime > endcnt) break;
        if (verdicts.test(candidate)) {
            ++cnt;
            services.write(fields.text(candidate.prime));
        }
        if (services.key_waiting()) break;
        if (!wheel::step(candidate)) break;
    }
}

}  // namespace

void run_search(RunState state, Services& services) {
    std::uint32_t cnt = 0;
    state.prime = raise_even_start(state.prime);
    if (state.prime < wheel::first_spoke) {
        cnt = list_small_primes(state, services);
        state.prime = wheel::first_spoke;
    }
    std::optional<wheel::Candidate> const placed = wheel::place(state.prime);
    std::uint32_t const strt = services.clock();
    if (!placed) quit(strt, services);

    std::uint32_t const last = state.endcnt != 0 ? state.endcnt : std::numeric_limits<std::uint32_t>::max();
    wheel::Lookahead verdicts(*placed, last, services.threads(),
                              [&services](std::function<void()> work) { return services.start_thread(std::move(work)); });
    run_passes(*placed, state.arg, state.endcnt, cnt, verdicts, services);
    quit(strt, services);
}

}  // namespace tarvello
