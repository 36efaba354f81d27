// How every platform's services end the process, built on the platform's
// output (output.hpp): all text out, then the status; or all text out, then
// the problem named and status 1.
#pragma once

#include <string_view>

#include "platform/shared/output.hpp"

namespace tarvello::platform {

// Base: Services, or ThreadedServices where the platform has threads.
template <class Base>
class EndingServices : public Base {
protected:
    ~EndingServices() = default;

private:
    void end_process(int status) final {
        flush_output();
        exit_process(status);
    }
    void end_process_failing(std::string_view problem) final {
        flush_output();
        fail_naming(problem);
    }
};

}  // namespace tarvello::platform
