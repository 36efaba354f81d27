// Services that record what the program writes, with a scripted keyboard and
// clock, so that whole runs can be driven inside the test process.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/program.hpp"
#include "services/problem.hpp"
#include "services/threaded_services.hpp"
#include "support/refused_starts.hpp"
#include "verdicts/one_thread_verdicts.hpp"
#include "verdicts/threaded_verdicts.hpp"
#include "wheel/kernels/kernel_choice.hpp"

namespace tarvello::testing {

class RecordingServices final : public ThreadedServices {
public:
    // Thrown where the program would end the process.
    struct Exited {
        int status;
    };

    std::string output;
    std::size_t polls = 0;
    std::optional<std::size_t> key_at_poll;  // 0: waiting at the first poll
    std::uint32_t ticks = 0;                 // the next clock reading
    std::uint32_t ticks_per_reading = 0;
    std::uint32_t ticks_per_write = 0;  // time that passes as text is written
    unsigned run_threads = 1;           // threads the run may use
    // From this helper on (1: the first), the system refuses to start one
    // (refused_starts.hpp).
    std::optional<unsigned> refuse_helper_from;
    std::atomic<unsigned> helpers_asked{0};
    std::string errors;  // what the run said on standard error
    // The kernel that the run decides its verdicts on.
    wheel::Kernel kernel = wheel::runnable_kernels().front().mark_batch;

    void write(std::string_view text) override {
        output.append(text);
        ticks += ticks_per_write;
    }

    bool key_waiting() override { return key_at_poll && polls++ >= *key_at_poll; }

    std::uint32_t clock() override {
        std::uint32_t const reading = ticks;
        ticks += ticks_per_reading;
        return reading;
    }

    unsigned threads() override { return run_threads; }

    // Called from helpers as well as from the run's own thread.
    std::optional<std::thread> start_thread(std::function<void()> work) override {
        unsigned const helper = ++helpers_asked;
        if (!refuse_helper_from) return start_thread_if_possible(std::move(work));
        if (helper >= *refuse_helper_from) return std::nullopt;
        return start_thread_if_possible(after_the_refused_ask(helpers_asked, *refuse_helper_from, std::move(work)));
    }

private:
    void end_process(int status) override { throw Exited{status}; }
    void end_process_failing(std::string_view problem) override {
        errors = problem_prefix + std::string(problem) + "\n";
        throw Exited{1};
    }
};

struct Outcome {
    std::string output;
    int status;
};

// Runs the program on args (without the program's name) to its end, with
// verdicts from Verdicts (ahead on threads unless told otherwise).
template <class Verdicts = verdicts::ThreadedVerdicts>
Outcome run(std::vector<std::string> const& args, RecordingServices& services) {
    std::vector<char const*> argv{"tarvello"};
    for (auto const& arg : args) argv.push_back(arg.c_str());
    try {
        run_program<Verdicts>(static_cast<int>(argv.size()), argv.data(), services.kernel, services);
    } catch (RecordingServices::Exited const& exited) {
        return {services.output, exited.status};
    }
}

template <class Verdicts = verdicts::ThreadedVerdicts>
Outcome run(std::vector<std::string> const& args) {
    RecordingServices services;
    return run<Verdicts>(args, services);
}

}  // namespace tarvello::testing
