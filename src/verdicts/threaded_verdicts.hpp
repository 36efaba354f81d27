// Verdicts decided ahead on the platform's helper threads (lookahead.hpp),
// for a platform that has threads.
#pragma once

#include <cstdint>
#include <limits>
#include <new>
#include <optional>

#include "services/threaded_services.hpp"
#include "services/walk.hpp"
#include "verdicts/internal/lookahead.hpp"
#include "wheel/prime_density.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::verdicts {

class ThreadedVerdicts {
public:
    // The verdicts on the walk, on as many threads as the run's helpers
    // allow; with the walk's list_block, each block is listed where it is
    // decided too, for take_listed_block.
    ThreadedVerdicts(Walk const& walk, HelperThreads& helpers) {
        try {
            std::uint64_t const likely_length = walk.primes_wanted
                                                    ? wheel::likely_walk_for_primes(walk.first, *walk.primes_wanted)
                                                    : std::numeric_limits<std::uint64_t>::max();
            lookahead_.emplace(walk.first, walk.last, walk.kernel, helpers, likely_length, walk.list_block);
        } catch (std::bad_alloc const&) {
            lookahead_.reset();
        }
    }

    // False when even the memory that one thread needs could not be had.
    bool has_memory() const { return lookahead_.has_value(); }

    bool verdict_on(wheel::Candidate const& c) { return lookahead_->verdict_on(c); }

    static constexpr std::size_t block_size = verdicts::block_size;
    std::uint64_t blocks() const { return lookahead_->blocks(); }
    ListedBlock take_listed_block(std::uint64_t block) { return lookahead_->take_listed_block(block); }

private:
    std::optional<Lookahead> lookahead_;
};

}  // namespace tarvello::verdicts
