// The services the program takes from its platform: four for the run
// (threaded_services.hpp adds threads to help it, where a platform has
// them). The program gets them from its caller: the platform's own in
// tarvello itself, recording ones in the tests. The run is a template
// over their type, so that a platform's final class is called directly and
// its small services inlined into the listing's loop. None reports a failure; each
// platform deals with its own.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/field_chars.hpp"

namespace tarvello {

class Services {
public:
    // Puts text on standard output in call order, nothing held back from a
    // watcher beyond what the platform promises.
    virtual void write(std::string_view text) = 0;

    // True when a keystroke is waiting. Never waits, and leaves the
    // keystroke for the next reader.
    virtual bool key_waiting() = 0;

    // Timer ticks since program start, 1,573,040 a day (about 18.2 a
    // second), modulo 2^32. Readings never fall during a run.
    virtual std::uint32_t clock() = 0;

    // Ends the process once all text is out. Never returns.
    [[noreturn]] void exit(int status) {
        end_process(status);
        std::abort();  // an end_process that returned has broken its contract
    }

    // Ends the process with status 1 once all text is out, naming the
    // problem on standard error. Never returns.
    [[noreturn]] void fail(std::string_view problem) {
        end_process_failing(problem);
        std::abort();  // as for exit
    }

protected:
    ~Services() = default;

private:
    // Ends the process, or (in tests) leaves by an exception.
    virtual void end_process(int status) = 0;
    // The same for a run that cannot go on: "tarvello: " and problem on
    // standard error, then status 1.
    virtual void end_process_failing(std::string_view problem) = 0;
};

// What the listing calls once per candidate: write_if(field, shown), which
// writes the field's characters when shown is true and nothing otherwise, and
// key_waiting, which says whether a key waits as the services' own does,
// though it may look for real only on some of the calls (a key is still
// seen within a few microseconds).
template <class Listing>
concept ListingServices = requires(Listing& listing, FieldChars field, bool shown) {
    listing.write_if(field, shown);
    { listing.key_waiting() } -> std::same_as<bool>;
};

// Listing services that take whole blocks of fields as well: write_text(text)
// writes text, fields whole, and key_waiting_now looks for a key for real.
template <class Listing>
concept BlockListingServices = ListingServices<Listing> && requires(Listing& listing, std::string_view text) {
    listing.write_text(text);
    { listing.key_waiting_now() } -> std::same_as<bool>;
};

// A platform hands the listing an object of its own (for_listing()), which
// the run keeps as a value for as long as the listing lasts. It may write
// without a branch on shown (a candidate is prime), which is as hard to
// predict as the primes are; and what those calls carry from candidate to
// candidate (where the next field goes, how many candidates until the next
// real look for a key) then stays in registers. Kept in the services it would go through memory on
// every candidate, for the compiler cannot tell it apart from the text being
// written.
template <class RunServices>
concept HasListingServices = requires(RunServices& services) {
    { services.for_listing() } -> ListingServices;
};

// The listing's services of services without their own: their write and
// key_waiting on every call.
template <class RunServices>
class ForwardedListing {
public:
    explicit ForwardedListing(RunServices& services) : services_(services) {}
    void write_if(FieldChars field, bool shown) {
        char place[field_width];
        if (shown) services_.write(field_text(field, place));
    }
    bool key_waiting() { return services_.key_waiting(); }
    void write_text(std::string_view text) { services_.write(text); }
    bool key_waiting_now() { return services_.key_waiting(); }

private:
    RunServices& services_;
};

template <class RunServices>
ListingServices auto listing_services(RunServices& services) {
    if constexpr (HasListingServices<RunServices>) {
        return services.for_listing();
    } else {
        return ForwardedListing<RunServices>(services);
    }
}

}  // namespace tarvello
