#!/usr/bin/env python3
"""tarvello.exe at a console: wine gives a program on a pseudo-terminal a
console, whose input buffer holds what is typed. An endless run lists
primes until a key, then reports and ends with status 0.
    console_test.py EMULATOR... TARVELLO_EXE"""
import os
import pty
import select
import sys
import time

command = sys.argv[1:]
pid, terminal = pty.fork()
if pid == 0:
    os.environ["WINEDEBUG"] = "-all"
    os.execvp(command[0], command + ["4000000000"])

screen = b""


def await_screen(text, seconds):
    """Reads the terminal until text shows, or fails after seconds."""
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
                break
    return text in screen


# The first start of wine may make its prefix first.
await_screen(b"4000000007", 90)
os.write(terminal, b"k")
await_screen(b"Elapsed clock ticks: ", 30)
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
    sys.exit("FAIL: the run did not end after the key")
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
    sys.exit(f"FAIL: the run ended with {status:#x}")
print("a key at the console ended the run; status 0")
