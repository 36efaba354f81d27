// The search's closing report.
#include "run/internal/report.hpp"

#include <array>
#include <charconv>

#include "run/messages.hpp"
#include "services/exit_status.hpp"

namespace tarvello {

void report_and_exit(std::uint32_t start_ticks, Services& services) {
    // Unsigned subtraction gives the whole elapsed count even if the readings
    // pass 2^32 during the run.
    std::uint32_t const elapsed = services.clock() - start_ticks;
    std::array<char, 11> digits{};
    auto const end = std::to_chars(digits.data(), digits.data() + digits.size(), elapsed).ptr;
    services.write(messages::elapsed);
    services.write({digits.data(), static_cast<std::size_t>(end - digits.data())});
    services.write(" ");
    services.exit(exit_status::success);
}

}  // namespace tarvello
