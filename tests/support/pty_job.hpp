// tarvello as a job on a pseudo-terminal, run by a small stand-in for an
// interactive shell with job control. The test types at the terminal and
// reads its screen; the stand-in reports over a side channel what the job
// did to the terminal and what input it left behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tarvello::testing {

class PtyJob {
public:
    // piped: in the foreground, with standard output into a pipe whose
    // reader takes 200 bytes and goes away. paged: in the foreground, into a
    // pager that owns the terminal, which shows "[pager]" once it has set
    // its modes and quits on a q; the pipeline runs `rounds` times over. In
    // even rounds the pager reads all its input and shows "[end]" at its
    // end; in odd ones it reads a screenful, shows "[screen]", and waits.
    // into_file: in the foreground, with standard output a file. into_reader:
    // in the foreground, into a pipe that the shell reads to its end, as
    // `tarvello | cat > /dev/null` would, and that owns nothing.
    enum class Start { foreground, background, piped, paged, into_file, into_reader };

    PtyJob(std::vector<std::string> const& args, Start start = Start::foreground, int rounds = 1);
    ~PtyJob();
    PtyJob(PtyJob const&) = delete;
    PtyJob& operator=(PtyJob const&) = delete;

    // Keys typed at the terminal.
    void type(std::string_view keys);

    // Waits until the screen holds text after the first `from` bytes;
    // false on a timeout.
    bool await_screen(std::string_view text, std::size_t from = 0);
    std::string const& screen() const { return screen_; }
    // Waits until the screen has grown by at least n bytes.
    bool await_more(std::size_t n);

    // The stand-in shell's word on the job, one line each:
    //   "modes shell|run|other"         answer to probe()
    //   "stopped modes=..."             the job stopped
    //   "ended status=S signal=G modes=... pending=BYTES touched=0|1"
    // "modes" compares the terminal with how the shell had it: "shell" is
    // unchanged, "run" is the shell's modes without line editing and echo.
    // "pending" is the input still unread when the job ended (a line end as
    // \n); "touched" says
    // whether the modes changed while a background job ran, or, paged,
    // while the pager had the terminal.
    std::string await_report();
    // The same, but nothing ("") if no word comes within the time.
    std::string report_within(std::chrono::milliseconds time);

    void probe();                   // asks for the terminal's modes now
    pid_t job();                    // the job's process (-1 if the shell says other)
    void bring_to_foreground();     // as bash's fg does: SIGCONT only if stopped
    void continue_in_background();  // as bg does: SIGCONT, no terminal
    void send_signal(int signal);   // to the job's process group
    // Probes until the modes are "modes " + wanted, or a timeout; the last
    // answer.
    std::string await_modes(std::string const& wanted);

private:
    void command(std::string_view line);
    void pump(int timeout_ms);

    pid_t shell_ = -1;
    int master_ = -1;
    int reports_ = -1;
    int commands_ = -1;
    std::string screen_;
    std::string report_buffer_;
};

}  // namespace tarvello::testing
