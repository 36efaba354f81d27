// The Windows keyboard query on recorded console input: which events are
// keystrokes, and that the query finds one among the others, peeking anew
// at each look.
#include "platform/windows/keyboard.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tarvello::platform {
namespace {

// Starts from a zeroed record, so the scan code and control-key state stay 0 and cases differ only
// in the three values passed.
INPUT_RECORD key(bool down, WORD virtual_key, wchar_t character) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    return record;
}

// Leaves the event's union zeroed, as the tests use this only for events that are not keys.
INPUT_RECORD event(WORD type) {
    INPUT_RECORD record{};
    record.EventType = type;
    return record;
}

struct EventCase {
    char const* what;
    INPUT_RECORD record;
    bool keystroke;
};

class Keystroke : public ::testing::TestWithParam<EventCase> {};

TEST_P(Keystroke, IsWhatAProgramReadingTheConsoleWouldReceive) {
    EXPECT_EQ(is_keystroke(GetParam().record), GetParam().keystroke) << GetParam().what;
}

// Left, Home, Delete and the function keys carry character 0 and still count, while Shift and Ctrl
// carry 0 and do not, so the character alone cannot decide: the virtual key must.
INSTANTIATE_TEST_SUITE_P(
    Events, Keystroke,
    ::testing::Values(
        EventCase{"a", key(true, 'A', L'a'), true}, EventCase{"Enter", key(true, VK_RETURN, L'\r'), true},
        EventCase{"Escape", key(true, VK_ESCAPE, 0x1b), true}, EventCase{"Left", key(true, VK_LEFT, 0), true},
        EventCase{"Home", key(true, VK_HOME, 0), true}, EventCase{"Delete", key(true, VK_DELETE, 0), true},
        EventCase{"F1", key(true, VK_F1, 0), true}, EventCase{"F12", key(true, VK_F12, 0), true},
        EventCase{"a released", key(false, 'A', L'a'), false}, EventCase{"Shift", key(true, VK_SHIFT, 0), false},
        EventCase{"Ctrl", key(true, VK_CONTROL, 0), false}, EventCase{"Alt", key(true, VK_MENU, 0), false},
        EventCase{"Caps Lock", key(true, VK_CAPITAL, 0), false}, EventCase{"left Shift", key(true, VK_LSHIFT, 0), false},
        EventCase{"mouse", event(MOUSE_EVENT), false}, EventCase{"focus", event(FOCUS_EVENT), false},
        EventCase{"menu", event(MENU_EVENT), false}, EventCase{"window size", event(WINDOW_BUFFER_SIZE_EVENT), false}));

// The recorded input buffer, and how often it was looked at.
std::vector<INPUT_RECORD> recorded;
// Not reset between tests, so the exact count expected below holds only if nothing has peeked
// earlier in the process.
int peeks = 0;

// Copies events from the front and leaves the recording as it was, as a peek does; an empty
// recording succeeds with a count of 0.
BOOL WINAPI recorded_peek(HANDLE, INPUT_RECORD* events, DWORD length, DWORD* count) {
    ++peeks;
    // Keeps the copy inside the caller's buffer: five recorded events and room for two would give
    // 2.
    DWORD const n = static_cast<DWORD>(std::min<std::size_t>(length, recorded.size()));
    std::copy(recorded.begin(), recorded.begin() + n, events);
    *count = n;
    return TRUE;
}

// The look itself fails, which the query must report as no keystroke.
BOOL WINAPI failing_peek(HANDLE, INPUT_RECORD*, DWORD, DWORD* count) {
    *count = 0;
    return FALSE;
}

// Each look peeks anew. That the key stays in the console for what runs
// next, a peek cannot show: the console test under wine holds it
// (console_test.py key).
TEST(ConsoleKeyboard, FindsAKeystrokeBehindOtherEvents) {
    recorded = {event(FOCUS_EVENT), key(true, VK_SHIFT, 0), event(MOUSE_EVENT), key(false, 'X', L'x'),
                key(true, 'X', L'X')};
    EXPECT_TRUE(keystroke_waiting(nullptr, recorded_peek));
    EXPECT_TRUE(keystroke_waiting(nullptr, recorded_peek));
    EXPECT_EQ(peeks, 2);
}

TEST(ConsoleKeyboard, SeesNoKeystrokeInModifiersReleasesAndMouseEvents) {
    recorded = {key(true, VK_CONTROL, 0), key(false, VK_CONTROL, 0), event(MOUSE_EVENT), key(true, VK_CAPITAL, 0)};
    EXPECT_FALSE(keystroke_waiting(nullptr, recorded_peek));
    recorded.clear();
    EXPECT_FALSE(keystroke_waiting(nullptr, recorded_peek));
    EXPECT_FALSE(keystroke_waiting(nullptr, failing_peek));
}

}  // namespace
}  // namespace tarvello::platform
