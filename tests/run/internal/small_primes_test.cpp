// The primes below the wheel, listed before the wheel's first candidate.
#include "run/internal/small_primes.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "run/internal/request.hpp"
#include "support/expected_output.hpp"
#include "support/recording_services.hpp"

namespace tarvello::testing {
namespace {

// A case names only the request fields it sets. The others keep the defaults of Request, which, as
// the cases with a start alone show, cut nothing off the list.
struct SmallPrimesCase {
    Request request;
    std::vector<std::uint32_t> listed;
    // True in the cases with an ending value below 13, even where nothing is listed (start 12,
    // ending value 12). False for 13 itself, where the list is complete, and where only the count
    // runs out (count bound 3).
    bool ended;  // the ending value came among them
};

class ListingSmallPrimes : public ::testing::TestWithParam<SmallPrimesCase> {};

// The primes go out as text through the recording services, while the count and the end of the run
// come back in the result, so the two are checked separately.
TEST_P(ListingSmallPrimes, ListsThoseTheRequestAllowsAndSaysWhetherTheRunEnds) {
    SmallPrimesCase const& c = GetParam();
    RecordingServices services;
    SmallPrimes const small = list_small_primes(c.request, services);
    std::string expected;
    // An empty list leaves the expected text empty, so a case such as start 14 also checks that
    // nothing at all is written.
    for (std::uint32_t const p : c.listed) expected += fields({p});
    EXPECT_EQ(services.output, expected);
    // This is the number written, not the bound: start 5 with a count bound of 6 lists 5, 7, 11
    // and 13, which gives 4.
    EXPECT_EQ(small.listed, c.listed.size());
    EXPECT_EQ(small.ended, c.ended);
}

// Starts below, on and between them; count bounds that end among them and
// that reach past them; ending values among them, on one, and above them.
INSTANTIATE_TEST_SUITE_P(Cases, ListingSmallPrimes,
                         ::testing::Values(SmallPrimesCase{{.start = 0}, {2, 3, 5, 7, 11, 13}, false},
                                           SmallPrimesCase{{.start = 2}, {2, 3, 5, 7, 11, 13}, false},
                                           SmallPrimesCase{{.start = 3}, {3, 5, 7, 11, 13}, false},
                                           SmallPrimesCase{{.start = 8}, {11, 13}, false},
                                           SmallPrimesCase{{.start = 13}, {13}, false},
                                           SmallPrimesCase{{.start = 14}, {}, false},
                                           SmallPrimesCase{{.start = 0, .count_bound = 0}, {}, false},
                                           SmallPrimesCase{{.start = 0, .count_bound = 3}, {2, 3, 5}, false},
                                           SmallPrimesCase{{.start = 5, .count_bound = 6}, {5, 7, 11, 13}, false},
                                           SmallPrimesCase{{.start = 0, .ending_value = 6}, {2, 3, 5}, true},
                                           SmallPrimesCase{{.start = 0, .ending_value = 7}, {2, 3, 5, 7}, true},
                                           SmallPrimesCase{{.start = 0, .ending_value = 13}, {2, 3, 5, 7, 11, 13}, false},
                                           SmallPrimesCase{{.start = 0, .ending_value = 1}, {}, true},
                                           SmallPrimesCase{{.start = 12, .ending_value = 12}, {}, true}));

}  // namespace
}  // namespace tarvello::testing
