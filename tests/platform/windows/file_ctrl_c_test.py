#!/usr/bin/env python3
"""tarvello.exe at a console with its output in a file: Ctrl-C must leave in
the file every field listed before it, whole, and end the run with
STATUS_CONTROL_C_EXIT (0x3A as wine hands it on). Off a console the output
is gathered into large writes, so at any moment some listed fields are in
memory only; the console's handler must write them before the process ends.

Which fields were listed when Ctrl-C came is fixed by stopping the process
first (SIGSTOP, every thread): the file then holds what was written, and the
run holds what it had gathered since. Ctrl-C is typed at the console; wine
passes it on as SIGINT, which waits, pending, while the process is stopped.
Once continued, the process takes it before the run can write another large
piece, so the file must have grown past its size at the stop.
    file_ctrl_c_test.py EMULATOR... TARVELLO_EXE"""
import os
import pty
import select
import signal
import subprocess
import sys
import tempfile
import time

command = sys.argv[1:]
start = "4200000000"
environment = dict(os.environ, WINEDEBUG="-all")
listing = tempfile.NamedTemporaryFile(prefix="tarvello-ctrl-c-", suffix=".txt", delete=False).name

pid, terminal = pty.fork()
if pid == 0:
    output = os.open(listing, os.O_WRONLY | os.O_TRUNC)
    os.dup2(output, 1)
    os.execvpe(command[0], command + [start], environment)


def fail(why):
    os.kill(pid, signal.SIGKILL)
    os.unlink(listing)
    sys.exit(f"FAIL: {why}")


def await_condition(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            fail(what)
        # The console's screen: read, so that it never fills.
        ready, _, _ = select.select([terminal], [], [], 0.001)
        if ready:
            try:
                os.read(terminal, 65536)
            except OSError:
                pass


def size():
    return os.stat(listing).st_size


def thread_states():
    states = []
    for thread in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{thread}/stat") as stat:
            states.append(stat.read().rsplit(")", 1)[1].split()[0])
    return states


def sigint_pending():
    """SIGINT waiting for the process or one of its threads."""
    bit = 1 << (signal.SIGINT - 1)
    files = [f"/proc/{pid}/status"] + [f"/proc/{pid}/task/{t}/status" for t in os.listdir(f"/proc/{pid}/task")]
    for path in files:
        with open(path) as status:
            for line in status:
                if line.startswith(("ShdPnd:", "SigPnd:")) and int(line.split()[1], 16) & bit:
                    return True
    return False


# The first start of wine may make its prefix first.
await_condition(lambda: size() >= 65536, 90, "the run wrote too little to its file")
os.kill(pid, signal.SIGSTOP)
await_condition(lambda: all(state == "T" for state in thread_states()), 30, "the run never stopped")
written_at_stop = size()
os.write(terminal, b"\x03")
await_condition(sigint_pending, 30, "wine never passed Ctrl-C on to the run")
os.kill(pid, signal.SIGCONT)

ended = {}


def has_ended():
    done, status = os.waitpid(pid, os.WNOHANG)
    if done:
        ended["status"] = status
    return bool(done)


await_condition(has_ended, 30, "the run did not end after Ctrl-C")
status = ended["status"]
with open(listing, "rb") as file:
    text = file.read()
os.unlink(listing)
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0x3A:
    sys.exit(f"FAIL: after Ctrl-C the run ended with {status:#x}")
if len(text) <= written_at_stop:
    sys.exit(f"FAIL: the file holds {len(text)} bytes, what was written before Ctrl-C: the gathered fields were lost")

# What a run that nobody interrupts lists from the same start, far enough.
fields_in_file = len(text) // 16 + 1
straight = subprocess.run(command + [start, "c", str(fields_in_file)], env=environment, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, check=True).stdout
banner_end = straight.index(b"\r\n\r\n") + 4
if (len(text) - banner_end) % 16 != 0:
    sys.exit(f"FAIL: the file ends inside a field: {text[-40:]!r}")
if text != straight[:len(text)]:
    sys.exit("FAIL: the file is not what a run without Ctrl-C lists")
print(f"Ctrl-C with the output in a file: status 0x3a, {(len(text) - banner_end) // 16} fields, "
      f"{len(text) - written_at_stop} bytes of them gathered at Ctrl-C")
