// The keyboard-status query on Windows: is a keystroke waiting on standard
// input? It never waits and never takes anything from the input.
#pragma once

#include <windows.h>

namespace tarvello::platform {

// A key-down event that a program reading the console would receive: a
// character, or a navigation or function key. Shift, Ctrl, Alt or Caps Lock
// alone, key releases, and mouse, focus, menu and window-size events are no
// keystrokes.
bool is_keystroke(INPUT_RECORD const& record);

// Reads the console's input buffer without taking anything from it, as
// PeekConsoleInputW does.
using PeekConsole = BOOL(WINAPI*)(HANDLE, INPUT_RECORD*, DWORD, DWORD*);

// True when the console's input buffer, as peek shows it, holds a keystroke.
bool keystroke_waiting(HANDLE console, PeekConsole peek);

class Keyboard {
public:
    // Looks once at what input is: a console, a pipe, or neither (a disk
    // file, NUL, no standard input), which never delivers a key and is
    // never asked again.
    explicit Keyboard(HANDLE input, PeekConsole peek = PeekConsoleInputW);

    // A console: a keystroke is in its input buffer. A pipe: at least one
    // byte can be read; where the pipe cannot say, no key.
    bool key_waiting() const;

private:
    enum class Source { none, pipe, console };

    HANDLE input_;
    PeekConsole peek_;
    Source source_;
};

}  // namespace tarvello::platform
