// Naming the problem that ends a run.
#include "platform/shared/output.hpp"
#include "services/exit_status.hpp"
#include "services/problem.hpp"

namespace tarvello::platform {

void fail_naming(std::string_view problem) {
    write_standard_error(problem_prefix);
    write_standard_error(problem);
    write_standard_error("\n");
    exit_process(exit_status::failure);
}

}  // namespace tarvello::platform
