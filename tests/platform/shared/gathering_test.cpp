// Gathered text goes out in pieces of the size the output was started with,
// at most the capacity, through the listing's fields as through whole texts.
#include "platform/shared/gathering.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/fields.hpp"

namespace tarvello::platform {
namespace {

using SmallGathering = BasicGathering<256>;
SmallGathering gathered;

struct RecordingSink {
    std::vector<std::size_t> writes;
    std::vector<char const*> written_from;
    // How much a handler that waited for each write would find gathered.
    std::vector<std::size_t> gathered_once_written;
    std::string bytes;  // all that was written
    template <class Written>
    void write(std::string_view text, Written written) {
        bytes.append(text);
        writes.push_back(text.size());
        written_from.push_back(text.data());
        written();
        gathered_once_written.push_back(gathered.complete().size());
    }
    std::uint64_t microseconds() { return 0; }
};

RecordingSink sink;

void write_text(std::string_view text) { gathered.add(text, sink); }

using testing::field_of;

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

// A text whose length is no multiple of a field's (as the banner's 34
// bytes) leaves the fields after it off a field's bounds in the piece:
// each still has room checked for all its bytes, so that no write is
// larger than the piece, and every byte goes out once, in order.
TEST(Gathering, FieldsAfterAnUnevenTextStayWithinThePiece) {
    std::size_t const piece = 64;
    for (std::size_t const uneven : {std::size_t{2}, std::size_t{34}, std::size_t{47}}) {
        sink.writes.clear();
        sink.bytes.clear();
        gathered.forget();
        gathered.start(true, sink, piece);
        std::string expected(uneven, '=');
        gathered.add(expected, sink);
        GatheredFields<gathered, write_text> fields;
        for (char c = 'a'; c <= 'z'; ++c) {
            fields.write_if(field_of(c), true);
            expected += std::string(field_width, c);
        }
        gathered.flush(sink);
        for (std::size_t const bytes : sink.writes) EXPECT_LE(bytes, piece) << "after " << uneven << " bytes";
        EXPECT_EQ(sink.bytes, expected) << "after " << uneven << " bytes";
    }
}

// A large text (a block's listing) goes out by itself, after what was
// gathered before it and from where it lies, only where the output was
// started so and the text is an eighth of a piece or more; otherwise it is
// gathered, copied in after the rest.
TEST(Gathering, WritesALargeTextByItselfOnlyWhereStartedSo) {
    struct Case {
        char const* what;
        bool large_texts_apart;
        std::size_t bytes;
        bool written_apart;
    };
    std::string const field(field_width, 'x');
    for (Case const& test :
         {Case{"apart", true, 32, true}, Case{"apart, but small", true, 16, false}, Case{"not apart", false, 32, false}}) {
        sink.writes.clear();
        sink.written_from.clear();
        gathered.forget();
        gathered.start(true, sink, SmallGathering::capacity, test.large_texts_apart);
        std::string const large(test.bytes, 'y');
        gathered.add(field, sink);
        gathered.add_large(large, sink);
        gathered.add(field, sink);
        gathered.flush(sink);
        if (test.written_apart) {
            EXPECT_EQ(sink.writes, (std::vector<std::size_t>{field_width, test.bytes, field_width})) << test.what;
            ASSERT_EQ(sink.written_from.size(), 3u) << test.what;
            EXPECT_EQ(sink.written_from[1], large.data()) << test.what << ": the text was copied";
        } else {
            EXPECT_EQ(sink.writes, (std::vector<std::size_t>{2 * field_width + test.bytes})) << test.what;
        }
    }
}

// A handler that ends the process writes what is gathered, once no write is
// under way: by then a flush's text must be gone from it, or it goes out
// twice. So for a flush that makes room as for one asked for.
TEST(Gathering, WhatAFlushWroteIsGoneOnceTheWriteIsDone) {
    sink.gathered_once_written.clear();
    gathered.forget();
    gathered.start(true, sink, 4 * field_width);
    std::string const field(field_width, 'x');
    for (int i = 0; i < 5; ++i) gathered.add(field, sink);
    gathered.flush(sink);
    EXPECT_EQ(sink.gathered_once_written, (std::vector<std::size_t>{0, 0}));
}

}  // namespace
}  // namespace tarvello::platform
