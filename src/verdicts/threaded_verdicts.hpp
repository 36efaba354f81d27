// Verdicts decided ahead on the platform's helper threads (lookahead.hpp),
// for a platform that has threads.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <optional>

#include "services/threaded_services.hpp"
#include "verdicts/helper_policy.hpp"
#include "verdicts/lookahead.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::verdicts {

class ThreadedVerdicts {
public:
    // The verdicts on the walk from first up to last, by find_primes, of
    // which the run lists at most primes_wanted primes (nothing: no such
    // bound), on as many threads as the services give the run.
    // With list_block, each block is listed where it is decided too, for
    // listed_block.
    template <std::derived_from<ThreadedServices> RunServices>
    ThreadedVerdicts(wheel::Candidate const& first, std::uint32_t last, std::optional<std::uint32_t> primes_wanted,
                     wheel::Kernel find_primes, RunServices& services, ListBlock list_block = nullptr) {
        try {
            std::uint64_t const likely_length =
                primes_wanted ? likely_walk_for_primes(first, *primes_wanted) : std::numeric_limits<std::uint64_t>::max();
            verdicts_.emplace(
                first, last, find_primes, services.threads(),
                [&services](std::function<void()> work) { return services.start_thread(std::move(work)); }, likely_length,
                list_block);
        } catch (std::bad_alloc const&) {
            verdicts_.reset();
        }
    }

    // False when even the memory that one thread needs could not be had.
    bool ready() const { return verdicts_.has_value(); }

    bool is_prime(wheel::Candidate const& c) { return verdicts_->is_prime(c); }

    static constexpr std::size_t block_size = verdicts::block_size;
    std::uint64_t blocks() const { return verdicts_->blocks(); }
    ListedBlock listed_block(std::uint64_t block) { return verdicts_->listed_block(block); }

private:
    std::optional<Lookahead> verdicts_;
};

}  // namespace tarvello::verdicts
