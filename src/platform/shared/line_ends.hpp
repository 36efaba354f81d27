// CR LF line ends, those of the Windows and MS-DOS consoles.
#pragma once

#include <string_view>

namespace tarvello::platform {

// Puts text piece by piece, every line feed as CR LF; no piece is empty.
template <class Put>
void put_with_crlf(std::string_view text, Put&& put) {
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        if (end != 0) put(text.substr(0, end));
        put(std::string_view("\r\n"));
        text.remove_prefix(end + 1);
    }
    if (!text.empty()) put(text);
}

}  // namespace tarvello::platform
