// The keyboard-status query: is a keystroke waiting on standard input?
#pragma once

namespace tarvello::platform {

class Keyboard {
public:
    // Looks once at what fd is: only a terminal, a pipe or a socket can ever
    // deliver a keystroke; a regular file, /dev/null or a closed descriptor
    // never does, and is never asked again.
    explicit Keyboard(int fd);

    // True when at least one byte can be read from fd without waiting. A
    // terminal counts only while this process is in its foreground, where
    // the keys are meant for it. Never waits and never reads.
    bool key_waiting() const;

private:
    enum class Source { none, stream, terminal };

    int fd_;
    Source source_;
};

}  // namespace tarvello::platform
