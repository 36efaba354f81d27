// Gathered text goes out in pieces of the size the output was started with,
// at most the capacity, through the passes' fields as through whole texts.
#include "platform/shared/gathering.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tarvello::platform {
namespace {

struct RecordingSink {
    std::vector<std::size_t> writes;
    void write(std::string_view text) { writes.push_back(text.size()); }
    std::uint64_t microseconds() { return 0; }
};

using SmallGathering = BasicGathering<256>;
SmallGathering gathered;
RecordingSink sink;

void write_text(std::string_view text) { gathered.add(text, sink); }

FieldChars field_of(char c) {
    FieldChars field;
    std::memset(&field, c, sizeof field);
    return field;
}

TEST(Gathering, GoesOutInPiecesOfTheSizeItWasStartedWith) {
    for (std::size_t const piece : {std::size_t{64}, SmallGathering::capacity}) {
        sink.writes.clear();
        gathered.forget();
        gathered.start(true, sink, piece);
        std::string const field(field_width, 'x');
        for (int i = 0; i < 40; ++i) gathered.add(field, sink);
        GatheredFields<gathered, write_text> fields;
        for (int i = 0; i < 40; ++i) fields.write_if(field_of('y'), true);
        gathered.flush(sink);
        std::size_t total = 0;
        for (std::size_t const bytes : sink.writes) {
            EXPECT_LE(bytes, piece) << "pieces of " << piece;
            total += bytes;
        }
        EXPECT_EQ(total, 80 * field_width);
        EXPECT_EQ(sink.writes.front(), piece) << "the first piece fills it";
    }
}

}  // namespace
}  // namespace tarvello::platform
