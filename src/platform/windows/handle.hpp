// Text output to a Windows file handle, all of it or an error.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tarvello::platform {

// Writes all of text to handle, resuming after partial writes. Returns 0, or
// the error (GetLastError) of the write that failed.
DWORD write_all(HANDLE handle, std::string_view text) noexcept;

// What Windows says an error is, without its closing line end.
std::string system_message(DWORD error);

}  // namespace tarvello::platform
