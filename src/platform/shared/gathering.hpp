// Text gathered into larger writes, for output that nobody watches appear
// (a file, a pipe): one write a few thousand fields rather than one a field.
// No text waits long for its write, and what is gathered is complete at
// every moment, so that a handler ending the process can write it out.
//
// The platform supplies the sink: how text is written (all of it, or the
// process ends; the platform handles its own errors) and a clock. Only the
// run's own thread adds text or flushes it; a platform's handler may read
// complete() at any moment.
#pragma once

#include <array>
#include <atomic>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "services/field_chars.hpp"

namespace tarvello::platform {

// sink.write(text, written) writes all of text, or ends the process, and
// calls written() once text is out and before the write counts as done: a
// signal handler that waited for the write then finds that text gone from
// what is gathered, and does not write it a second time.
template <class Sink>
concept GatheringSink = requires(Sink& sink, std::string_view text, void (*written)()) {
    sink.write(text, written);
    { sink.microseconds() } -> std::convertible_to<std::uint64_t>;  // a clock that never falls
};

// How much is gathered where no handler can come between two of the run's
// stores and no second thread reads it: a plain count with an atomic's
// calls. MS-DOS's Ctrl-C handler reads it, but DOS raises that handler only
// within one of its calls (the keyboard's look), which the run makes with
// every store before it done.
struct PlainCount {
    static constexpr bool is_always_lock_free = true;
    std::size_t value = 0;
    std::size_t load(std::memory_order) const { return value; }
    void store(std::size_t used, std::memory_order) { value = used; }
};

// Capacity: how much text may gather, at least two fields' worth. Count:
// how much has, an atomic where a handler reads it while the run writes.
template <std::size_t Capacity, class Count = std::atomic<std::size_t>>
class BasicGathering {
public:
    static constexpr std::size_t capacity = Capacity;
    static_assert(capacity >= 2 * field_width);

    // Whether text is gathered at all, rather than written at once; in
    // pieces of how much at most (two fields' worth at least); and whether
    // large texts are written by themselves (add_large). Told once, before
    // the first text.
    template <GatheringSink Sink>
    void start(bool on, Sink& sink, std::size_t piece = Capacity, bool large_texts_apart = false) {
        assert(piece >= 2 * field_width && piece <= capacity);
        on_ = on;
        piece_ = piece;
        large_texts_apart_ = large_texts_apart;
        since_ = sink.microseconds();
    }
    bool on() const { return on_; }
    std::size_t piece() const { return piece_; }

    template <GatheringSink Sink>
    void add(std::string_view text, Sink& sink) {
        if (!on_) return sink.write(text, nothing_gathered);
        if (text.size() > piece_ - used()) flush(sink);
        if (text.size() > piece_) return sink.write(text, nothing_gathered);
        std::size_t const at = used();
        std::memcpy(text_.data() + at, text.data(), text.size());
        used_.store(at + text.size(), std::memory_order_release);
    }

    // A large text, such as a block's listing of thousands of bytes. Where
    // the output was started so, and the text comes to an eighth of a
    // piece or more, it is written by itself after what is gathered,
    // uncopied; otherwise it is gathered as any text is.
    template <GatheringSink Sink>
    void add_large(std::string_view text, Sink& sink) {
        if (!on_ || !large_texts_apart_ || text.size() < piece_ / 8) return add(text, sink);
        flush(sink);
        sink.write(text, nothing_gathered);
    }

    template <GatheringSink Sink>
    void flush(Sink& sink) {
        std::size_t const length = used();
        if (length == 0) return;
        sink.write({text_.data(), length}, [this] { used_.store(0, std::memory_order_release); });
        since_ = sink.microseconds();
    }

    // Flushes the text once it has gathered for stale_after or longer since
    // the start or the last flush. None of it came before then, so none of
    // it has waited longer; and adding text never needs to read the clock.
    template <GatheringSink Sink>
    void flush_if_stale(Sink& sink) {
        if (used() != 0 && sink.microseconds() - since_ >= stale_after_microseconds) flush(sink);
    }

    // For a handler that ends the process: what is gathered, whole, and
    // then nothing.
    std::string_view complete() const { return {text_.data(), used_.load(std::memory_order_acquire)}; }
    void forget() { used_.store(0, std::memory_order_release); }

    // For GatheredFields, which copies fields in itself.
    std::size_t used() const { return used_.load(std::memory_order_relaxed); }
    char* place(std::size_t at) { return text_.data() + at; }
    void set_used(std::size_t used) { used_.store(used, std::memory_order_release); }

private:
    // What a write of text that was never gathered changes in the gathering.
    static constexpr auto nothing_gathered = [] {};

    // Flushing at 25 ms leaves the run's housekeeping interval (well under
    // 1 ms) and a slow write room inside the 50 ms that any text may wait.
    static constexpr std::uint64_t stale_after_microseconds = 25'000;
    static_assert(Count::is_always_lock_free, "a signal handler reads used_");

    std::array<char, capacity> text_;
    Count used_{};  // [0, used_) of text_ is complete; the rest is scratch
    bool on_ = false;
    std::size_t piece_ = Capacity;
    bool large_texts_apart_ = false;
    std::uint64_t since_ = 0;
};

// The listing's fields, copied into the gathered text, with where it is used
// up to kept here, a value of the run's, rather than read back from memory
// for every field (services.hpp). Only the run's own thread changes the
// gathered text, so the copy stays right between the calls that write or
// flush it from elsewhere, after which the caller says so (retake_place);
// and gathered.used() is kept up to date on every field, for a handler.
// write is the platform's way to write text that the copy cannot take.
template <auto& gathered, void (*write)(std::string_view)>
class GatheredFields {
public:
    // Writes field, its characters as one value (a vector, which a register
    // holds), when shown, and nothing otherwise. A field that has room is
    // copied either way and counted only when shown, with no branch on
    // shown.
    void write_if(FieldChars field, bool shown) {
        assert(at_ == gathered.used());
        // One comparison turns away all that the copy cannot take: output
        // not gathered (end 0) and a field without room.
        if (at_ >= end_) [[unlikely]] {
            if (shown) write_field(field);
            retake_place();
            return;
        }
        std::memcpy(gathered.place(at_), &field, field_width);
        at_ += std::size_t{shown} * field_width;
        gathered.set_used(at_);
    }

    // After a write or a flush from elsewhere.
    void retake_place() { at_ = gathered.used(); }

private:
    // Put in memory only here, off the listing's usual way.
    [[gnu::noinline]] static void write_field(FieldChars field) {
        char place[field_width];
        write(field_text(field, place));
    }

    // Between calls, at_ == gathered.used(): the assertion checks it.
    std::size_t at_ = gathered.used();
    // One past the last place a field may start; 0 when nothing is gathered.
    std::size_t const end_ = gathered.on() ? gathered.piece() - field_width + 1 : 0;
};

}  // namespace tarvello::platform
