// tarvello on a platform without threads, a heap or settings to read: the
// run decides its verdicts on its own thread, a batch at a time.
#include "one_thread_verdicts.hpp"
#include "platform/platform.hpp"
#include "program.hpp"

int main(int argc, char** argv) {
    tarvello::run_program<tarvello::OneThreadVerdicts>(argc, argv, tarvello::platform::start_services());
}
