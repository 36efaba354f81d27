#!/usr/bin/env python3
"""TARVELLO.COM under DOSBox, against the native build of the same source.

    dosbox_test.py SUITE TARVELLO.COM NATIVE FOLDER

cases    the process cases, each output redirected to a file of its own and
         each status recorded by a batch file; standard input from a file
         and from NUL, which are never a key
windows  listings from 2, around 2^31 and up to the top of the range
key      under Xvfb, a key typed into the DOSBox window ends an endless run
         with the report, and is left for the next program (CHOICE) to read

Each output must be the native build's with its line feeds as CR LF (the
tick count aside: DOSBox's clock is not the host's), and every status 0.
midnight, full-disk and control-c are what DOSBox cannot show: each skips,
saying why.
Exits 77, saying why, when DOSBox, Xvfb or xdotool is missing."""
import os, re, shutil, subprocess, sys, time

suite, com, native, folder = sys.argv[1:5]
# The Windows process test's cases that a DOS command line can carry (no
# empty argument, no leading blanks), then edges of the small primes, the
# wheel's turn, the trial divisors' end, reading values, and the top.
CASES = ["", "5 x 3", "5 e", "100 c 5", "+100 count 2", "0 e 30", "1 c 3", "120121 c 2", "4294967290 c 5",
         "4294967295", "4000000000 c 2000",
         "13 c 2", "30031 c 1", "65521 c 3", "99999989 c 3", "-5 c 3", "12abc c 4", "100 E 110",
         "4294967291 e 4294967291"]
WINDOWS = ["2 e 60000", "2147483000 e 2147540000", "4294900000 e 4294967295"]
PROGRAM_PATH = "C:\\TARVELLO.COM"  # what DOS puts after the environment
KEYS = "typed ahead\r\n"           # a file on standard input is never a key


def skip(reason):
    print(f"skipped: {reason}")
    sys.exit(77)


def masked(text):
    return re.sub(rb"(Elapsed clock ticks: )[0-9]+ $", rb"\1N ", text)


def expected(args, stdin=subprocess.DEVNULL):
    """The native build's output for args, with CR LF line ends."""
    argv = [PROGRAM_PATH] + args.split()
    out = subprocess.run(argv, executable=native, stdin=stdin, stdout=subprocess.PIPE, check=True).stdout
    return masked(out.replace(b"\n", b"\r\n"))


def prepare():
    if shutil.which("dosbox") is None:
        skip("DOSBox is not installed (apt-get install dosbox)")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    shutil.copy(com, os.path.join(folder, "TARVELLO.COM"))
    with open(os.path.join(folder, "KEYS.TXT"), "w", newline="") as keys:
        keys.write(KEYS)


def config(commands, cycles="max"):
    """A DOSBox configuration that runs commands on drive C (the folder), then exits."""
    path = os.path.join(folder, "dosbox.conf")
    with open(path, "w") as conf:
        conf.write(f"[cpu]\ncycles={cycles}\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n")
        conf.write(f'[autoexec]\nmount c "{folder}"\nc:\n' + "\n".join(commands) + "\nexit\n")
    return path


def dosbox(commands, display=False, cycles="max"):
    env = dict(os.environ)
    if not display:
        env.update(SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    return subprocess.Popen(["dosbox", "-conf", config(commands, cycles)], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def read(name):
    path = os.path.join(folder, name)
    return open(path, "rb").read() if os.path.exists(path) else None


def run_batch(runs):
    """runs: (args, redirect of standard input or ""). Each writes OUTn.TXT; a status other than 0 is noted."""
    commands = []
    for n, (args, stdin) in enumerate(runs):
        commands.append(f"TARVELLO.COM {args} {stdin} > OUT{n}.TXT")
        commands.append(f"IF ERRORLEVEL 1 ECHO {n} >> STATUS.TXT")
    started = time.monotonic()
    dosbox(commands).wait(timeout=540)
    return time.monotonic() - started


def check_outputs(runs, wants):
    failures = []
    for n, ((args, stdin), want) in enumerate(zip(runs, wants)):
        got = read(f"OUT{n}.TXT")
        if got is None or masked(got) != want:
            failures.append(f"TARVELLO {args} {stdin}: {got[:300] if got else got!r} ... instead of {want[:300]!r} ...")
    statuses = read("STATUS.TXT")
    if statuses:
        failures.append(f"runs that ended with a status other than 0: {statuses.decode().split()}")
    return failures


def cases():
    runs = [(args, "") for args in CASES] + [("100 c 5", "< KEYS.TXT"), ("100 c 5", "< NUL")]
    with open(os.path.join(folder, "KEYS.TXT"), "rb") as keys:
        from_file = expected("100 c 5", keys)
    wants = [expected(args) for args in CASES] + [from_file, expected("100 c 5")]
    seconds = run_batch(runs)
    report = read(f"OUT{CASES.index('4000000000 c 2000')}.TXT") or b""
    print(f"{len(runs)} runs in one DOSBox session, {seconds:.1f} s; TARVELLO 4000000000 c 2000 reported "
          f"{report.rsplit(b':', 1)[-1].strip().decode(errors='replace')} ticks")
    return check_outputs(runs, wants)


def windows():
    runs = [(args, "") for args in WINDOWS]
    wants = [expected(args) for args in WINDOWS]
    seconds = run_batch(runs)
    print(f"{len(runs)} windows in {seconds:.1f} s")
    return check_outputs(runs, wants)


def on_a_display():
    """Runs this suite again under Xvfb, if it is not on a display already; needs xdotool there."""
    if "DISPLAY" not in os.environ:
        if shutil.which("xvfb-run") is None:
            skip("Xvfb is not installed (apt-get install xvfb)")
        os.execvp("xvfb-run", ["xvfb-run", "-a", sys.executable] + sys.argv)
    if shutil.which("xdotool") is None:
        skip("xdotool is not installed (apt-get install xdotool)")


def dosbox_window(session):
    for _ in range(200):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "dosbox"], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True).stdout.split()
        if found:
            return found[-1]
        if session.poll() is not None:
            return None
        time.sleep(0.1)
    return None


def key():
    on_a_display()
    # CHOICE reads the key that TARVELLO left, X; had TARVELLO taken it,
    # CHOICE would wait for another.
    session = dosbox(["TARVELLO.COM 4000000000 > KEY.TXT", "CHOICE /C:XN > NUL", "IF ERRORLEVEL 2 GOTO other",
                      "ECHO left > RESULT.TXT", "GOTO end", ":other", "ECHO other > RESULT.TXT", ":end"],
                     display=True)
    window = dosbox_window(session)
    if window is None:
        session.kill()
        return ["no DOSBox window appeared under Xvfb"]
    time.sleep(3)  # DOSBox starts, mounts the folder, and TARVELLO is listing
    if session.poll() is not None:
        return ["DOSBox ended before the key was typed"]
    # DOSBox may make its window anew as it sets its video mode: the key goes
    # to the window there is now, found again if it went away meanwhile.
    for _ in range(10):
        window = dosbox_window(session)
        typed = window and subprocess.run(["xdotool", "key", "--window", window, "x"], stderr=subprocess.DEVNULL)
        if typed and typed.returncode == 0:
            break
        time.sleep(0.3)
    else:
        session.kill()
        return ["no DOSBox window took the key"]
    # The report is the last text, and all of it is written as TARVELLO ends.
    deadline = time.monotonic() + 60
    while not re.search(rb"Elapsed clock ticks: [0-9]+ $", read("KEY.TXT") or b"") and time.monotonic() < deadline:
        time.sleep(0.2)
    try:
        session.wait(timeout=20)
    except subprocess.TimeoutExpired:
        session.kill()
        ended = re.search(rb"Elapsed clock ticks: [0-9]+ $", read("KEY.TXT") or b"")
        return ["the key was taken: CHOICE waits for another" if ended else "the key did not end the endless run"]
    failures = []
    listing = read("KEY.TXT") or b""
    head = expected("4000000000 c 3")
    head = head[: head.rindex(b"\r\nElapsed")]
    if not listing.startswith(head) or not re.search(rb"\r\nElapsed clock ticks: [0-9]+ $", listing):
        failures.append(f"the listing was not the primes from 4000000000 and the report: {listing[:200]!r} ... "
                        f"{listing[-60:]!r}")
    if (read("RESULT.TXT") or b"").strip() != b"left":
        failures.append(f"the key was not left for the next program: {read('RESULT.TXT')!r}")
    print(f"a key ended the listing after {listing.count(b' 4')} primes")
    return failures


# What DOSBox cannot show, each a test of its own that says why it skips.
CANNOT = {
    "midnight": "DOSBox's BIOS tick counter never starts again at midnight; tests/clock_test.cpp counts the day",
    "full-disk": "DOSBox's folders never fill, so no write falls short",
    "control-c": "DOSBox takes Ctrl-C in function 0Bh for a key, and Ctrl-Break typed into its window now ends a "
                 "run and now does nothing: DOS's own ending of the program on them cannot be shown here",
}
if suite in CANNOT:
    skip(CANNOT[suite])

prepare()
problems = {"cases": cases, "windows": windows, "key": key}[suite]()
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
