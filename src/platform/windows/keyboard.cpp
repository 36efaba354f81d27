// The keyboard-status query on Windows.
#include "platform/windows/keyboard.hpp"

#include <array>

namespace tarvello::platform {

namespace {

// These keys produce no character, so only their virtual key codes can tell them from Shift or
// Ctrl; the first range runs from Page Up through End, Home and the arrows.
bool navigation_or_function_key(WORD key) {
    return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE || (key >= VK_F1 && key <= VK_F24);
}

// More events than this waiting, all of them no keystrokes (a mouse moved a
// long way), hide a key behind them until the candidate after the next.
constexpr DWORD events_looked_at = 256;

}  // namespace

bool is_keystroke(INPUT_RECORD const& record) {
    if (record.EventType != KEY_EVENT) return false;
    KEY_EVENT_RECORD const& key = record.Event.KeyEvent;
    if (!key.bKeyDown) return false;
    return key.uChar.UnicodeChar != 0 || navigation_or_function_key(key.wVirtualKeyCode);
}

bool keystroke_waiting(HANDLE console, PeekConsole peek) {
    std::array<INPUT_RECORD, events_looked_at> events;
    DWORD count = 0;
    // A failed peek counts as no key. After a successful one only the first count entries are
    // filled in; the rest of the array stays uninitialized and must not be read.
    if (!peek(console, events.data(), static_cast<DWORD>(events.size()), &count)) return false;
    for (DWORD i = 0; i < count; ++i) {
        if (is_keystroke(events[i])) return true;
    }
    return false;
}

Keyboard::Keyboard(HANDLE input, PeekConsole peek) : input_(input), peek_(peek), source_(Source::none) {
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    switch (GetFileType(input)) {
        case FILE_TYPE_PIPE:
            source_ = Source::pipe;
            break;
        case FILE_TYPE_CHAR:
            // NUL is a character device too; only a real console answers GetConsoleMode, so NUL
            // stays at Source::none.
            if (GetConsoleMode(input, &mode)) source_ = Source::console;
            break;
        default:
            break;
    }
}

bool Keyboard::key_waiting() const {
    switch (source_) {
        case Source::pipe: {
            DWORD available = 0;
            // With no buffer and size 0 this copies nothing out and only reports how many bytes
            // can be read.
            return PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr) && available > 0;
        }
        case Source::console:
            return keystroke_waiting(input_, peek_);
        case Source::none:
            break;
    }
    return false;
}

}  // namespace tarvello::platform
