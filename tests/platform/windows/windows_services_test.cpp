// The Windows services between candidates: gathered text that has waited goes
// out.
#include "platform/windows/windows_services.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/windows/output.hpp"

namespace tarvello::platform {
namespace {

// Text gathered for a file that has waited 25 ms goes out at the next look
// for a key, which the listing makes between candidates; the process then ends
// without a flush of its own.
TEST(WindowsServices, GatheredTextThatHasWaitedGoesOutBetweenCandidates) {
    std::string const path = ::testing::TempDir() + "tarvello-stale-output.txt";
    EXPECT_EXIT(
        {
            HANDLE const file =
                CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
            SetStdHandle(STD_OUTPUT_HANDLE, file);
            WindowsServices services(1);
            WindowsServices::Listing listing = services.for_listing();
            write_output("waited\n");
            Sleep(30);
            (void)listing.key_waiting_now();
            ExitProcess(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream in(path, std::ios::binary);
    std::string const text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    DeleteFileA(path.c_str());
    EXPECT_EQ(text, "waited\r\n");
}

}  // namespace
}  // namespace tarvello::platform
