// Verdicts decided ahead on the platform's helper threads
// (wheel/lookahead.hpp), for a platform that has threads.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <optional>

#include "messages.hpp"
#include "request.hpp"
#include "threaded_services.hpp"
#include "wheel/lookahead.hpp"
#include "wheel/wheel.hpp"

namespace tarvello {

class ThreadedVerdicts {
public:
    // The verdicts on the walk from first up to last, of which the run lists
    // at most primes_wanted primes (no_count_bound: no such bound). A run
    // that cannot have the memory even one thread needs ends here, naming
    // the problem.
    template <std::derived_from<ThreadedServices> RunServices>
    ThreadedVerdicts(wheel::Candidate const& first, std::uint32_t last, std::uint32_t primes_wanted,
                     RunServices& services) {
        try {
            std::uint64_t const likely_length = primes_wanted == no_count_bound
                                                    ? std::numeric_limits<std::uint64_t>::max()
                                                    : wheel::likely_walk_for_primes(first, primes_wanted);
            verdicts_.emplace(
                first, last, services.threads(),
                [&services](std::function<void()> work) { return services.start_thread(std::move(work)); }, likely_length);
        } catch (std::bad_alloc const&) {
            services.fail(messages::no_memory);
        }
    }

    bool is_prime(wheel::Candidate const& c) { return verdicts_->is_prime(c); }

private:
    std::optional<wheel::Lookahead> verdicts_;
};

}  // namespace tarvello
