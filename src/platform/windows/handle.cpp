// Text output on Windows.
#include "platform/windows/handle.hpp"

#include <algorithm>

#include "platform/system.hpp"

namespace tarvello::platform {

bool standard_error_is_terminal() {
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console handle, so its success is the answer and the mode
    // itself is not used.
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

DWORD write_all(HANDLE handle, std::string_view text) noexcept {
    while (!text.empty()) {
        // WriteFile takes at most 2^32 - 1 bytes; the program writes far less.
        auto const size = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, text.data(), size, &written, nullptr)) return GetLastError();
        // Only the bytes that went out are dropped, so the next write resumes at the first
        // unwritten one; a 3 GiB text takes at least three rounds of up to 1 GiB.
        text.remove_prefix(written);
    }
    return 0;
}

std::string system_message(DWORD error) {
    char* text = nullptr;
    DWORD const length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // Without a text the number still identifies the error, as in "error 5".
    if (length == 0 || text == nullptr) return "error " + std::to_string(error);
    std::string message(text, length);
    // FormatMessageA allocated this buffer itself, so it is released here once copied.
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    return message;
}

}  // namespace tarvello::platform
