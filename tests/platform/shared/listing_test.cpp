// The listing's services of a platform whose output gathers: the platform's own look
// for a key may write out gathered text that has waited too long, and the
// fields then go on from where the gathering ends.
#include "platform/shared/listing.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/shared/gathering.hpp"
#include "support/fields.hpp"

namespace tarvello::platform {
namespace {

using TestGathering = BasicGathering<1024>;
TestGathering gathered;
std::string written;  // all that went out, in order

struct TextSink {
    template <class Written>
    void write(std::string_view text, Written done) {
        written.append(text);
        done();
    }
    std::uint64_t microseconds() { return 0; }
};
TextSink sink;

void write_text(std::string_view text) { gathered.add(text, sink); }

// As the POSIX and Windows services tend to the output before each look:
// stale text goes out, and only then is the key looked for.
struct FlushingServices {
    unsigned looks = 0;
    unsigned tended_before_looks = 0;
    bool tended = false;
    void tend_output_and_terminal() {
        tended = true;
        gathered.flush(sink);
    }
    bool key_waiting() {
        ++looks;
        tended_before_looks += tended ? 1 : 0;
        tended = false;
        return false;
    }
};

using testing::field_of;

TEST(GatheringListing, FieldsGoOnFromWhereAFlushBeforeTheLookForAKeyLeftThem) {
    written.clear();
    gathered.forget();
    gathered.start(true, sink);
    FlushingServices services;
    std::string expected;
    {
        GatheringListing<FlushingServices, GatheredFields<gathered, write_text>> listing(services);
        for (int i = 0; i < 300; ++i) {
            char const c = static_cast<char>('a' + i % 26);
            bool const shown = i % 3 != 0;
            listing.write_if(field_of(c), shown);
            if (shown) expected += std::string(field_width, c);
            EXPECT_FALSE(listing.key_waiting());
        }
    }
    gathered.flush(sink);
    EXPECT_EQ(services.looks, 3u) << "a look at the first candidate and at every 128th after";
    EXPECT_EQ(services.tended_before_looks, 3u) << "the housekeeping before every look";
    EXPECT_TRUE(written == expected) << written.size() << " bytes written, " << expected.size() << " listed";
}

}  // namespace
}  // namespace tarvello::platform
