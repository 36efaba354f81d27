// tarvello on a platform without threads, a heap or settings to read: the
// run decides its verdicts on its own thread, a batch at a time, on the
// portable kernel.
#include "platform/platform.hpp"
#include "run/program.hpp"
#include "verdicts/one_thread_verdicts.hpp"
#include "wheel/kernels/kernels.hpp"

int main(int argc, char** argv) {
    tarvello::platform::PlatformServices services;
    tarvello::run_program<tarvello::verdicts::OneThreadVerdicts>(argc, argv, tarvello::wheel::mark_batch_portable,
                                                                 services);
}
