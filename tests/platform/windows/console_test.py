#!/usr/bin/env python3
"""tarvello.exe at a console: wine gives a program on a pseudo-terminal a
console, whose input buffer holds what is typed. An endless run lists
primes until a key, then reports and ends with status 0, and leaves the
key unread in the console for what runs next (here cmd's set /p, which
reads it with the Enter typed after); or until Ctrl-C, which ends it with
STATUS_CONTROL_C_EXIT, 0xC000013A, of which wine hands the low byte, 0x3A,
on as the Unix exit status. (Wine delivers no GenerateConsoleCtrlEvent to
a process without a console, so Ctrl-C is tested here, at a console, and
not from a Windows test.)
    console_test.py key|ctrl-c EMULATOR... TARVELLO_EXE"""
import os
import pty
import select
import sys
import time

case = sys.argv[1]
command = sys.argv[2:]
if case == "key":
    # One console for the run and what follows it: cmd runs tarvello, keeps
    # its status, then reads a line.
    *emulator, exe = command
    command = emulator + ["cmd", "/v:on", "/c",
                          f"{exe} 4000000000 & set status=!errorlevel!& set /p left=& echo left=[!left!]status=[!status!]"]
else:
    command = command + ["4000000000"]
pid, terminal = pty.fork()
if pid == 0:
    os.environ["WINEDEBUG"] = "-all"
    os.execvp(command[0], command)

screen = b""


def await_screen(text, seconds):
    """Reads the terminal until text shows, or fails after seconds or once
    the terminal has closed without it."""
    global screen
    deadline = time.monotonic() + seconds
    while text not in screen:
        left = deadline - time.monotonic()
        if left <= 0:
            sys.exit(f"FAIL: {text!r} never showed; the screen ends {screen[-300:]!r}")
        ready, _, _ = select.select([terminal], [], [], min(left, 0.1))
        if ready:
            try:
                screen += os.read(terminal, 65536)
            except OSError:
                sys.exit(f"FAIL: the terminal closed before {text!r} showed; the screen ends {screen[-300:]!r}")


# The first start of wine may make its prefix first.
await_screen(b"4000000007", 90)
os.write(terminal, b"k" if case == "key" else b"\x03")
if case == "key":
    # Under cmd, wine's console draws the report's last space as a cursor
    # move.
    await_screen(b"Elapsed clock ticks:", 30)
    # set /p echoes what it reads from the console; the k was left there.
    time.sleep(0.5)
    os.write(terminal, b"\r")
    await_screen(b"left=[k]status=[0]", 30)
deadline = time.monotonic() + 30
while time.monotonic() < deadline:
    done, status = os.waitpid(pid, os.WNOHANG)
    if done:
        break
    select.select([terminal], [], [], 0.1)
    try:
        screen += os.read(terminal, 65536)
    except OSError:
        pass
else:
    os.kill(pid, 9)
    sys.exit(f"FAIL: the run did not end after the {case}")
expected = 0 if case == "key" else 0x3A
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != expected:
    sys.exit(f"FAIL: after the {case} the run ended with {status:#x}")
if case == "ctrl-c" and b"Elapsed clock ticks:" in screen:
    sys.exit("FAIL: Ctrl-C ended the run with the report")
print(f"the {case} at the console ended the run; exit status {expected:#x}")
