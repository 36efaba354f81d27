#!/usr/bin/env python3
"""TARVELLO.COM under DOSBox, against the native build of the same source.

    dosbox_test.py SUITE TARVELLO.COM NATIVE FOLDER

cases      the process cases, each output redirected to a file of its own and
           each status recorded by a batch file; standard input from a file
           and from NUL, which are never a key; tabs between arguments
windows    listings from 2, around 2^31 and up to the top of the range
key        under Xvfb, a key typed into the DOSBox window ends an endless run
           with the report, and is left for the next program (CHOICE) to read
full-disk  a listing into a file on a small FAT floppy image, which fills:
           the write falls short, and the run ends with the message on the
           screen (read from video memory by a small program) and
           errorlevel 1, the file holding the listing as far as it went
control-c  Ctrl-C found at a look for a key, by a small resident program
           that raises interrupt 23h as DOS does (DOSBox's own function 0Bh
           never does): a run into a file leaves every field it listed

Each output must be the native build's with its line feeds as CR LF (the
tick count aside: DOSBox's clock is not the host's), and every status 0.
midnight is what DOSBox cannot show: it skips, saying why.
Exits 77, saying why, when DOSBox, Xvfb, xdotool, dosfstools or binutils is
missing."""
import math, os, re, shutil, subprocess, sys, time

suite, com, native, folder = sys.argv[1:5]
# The Windows process test's cases that a DOS command line can carry (no
# empty argument, no leading blanks), then edges of the small primes, the
# wheel's turn, the trial divisors' end, reading values, and the top; and
# tabs between the arguments, which split them as blanks do (read as one
# word, the first would list every prime to the top, the second would be
# "Wrong arguments": neither a run without end).
CASES = ["", "5 x 3", "5 e", "100 c 5", "+100 count 2", "0 e 30", "1 c 3", "120121 c 2", "4294967290 c 5",
         "4294967295", "4000000000 c 2000",
         "13 c 2", "30031 c 1", "65521 c 3", "99999989 c 3", "-5 c 3", "12abc c 4", "100 E 110",
         "4294967291 e 4294967291", "4294967000\tc\t2", "100 \t e\t 110"]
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
    # DOSBox's messages, its complaints of memory read or written outside
    # what the machine has among them, go to DOSBOX.LOG.
    with open(os.path.join(folder, "DOSBOX.LOG"), "wb") as log:
        return subprocess.Popen(["dosbox", "-conf", config(commands, cycles)], env=env, stdout=log,
                                stderr=subprocess.STDOUT)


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


def display_ready():
    """Waits until the X display answers, as Xvfb may still be starting."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if subprocess.run(["xdotool", "getdisplaygeometry"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0:
            return True
        time.sleep(0.1)
    return False


def dosbox_on_display(commands):
    """A DOSBox session in a window: started again, up to three times, where
    it could not open the display."""
    for _ in range(3):
        session = dosbox(commands, display=True)
        window = dosbox_window(session)
        if window is not None or b"Couldn't open X11 display" not in (read("DOSBOX.LOG") or b""):
            return session, window
        time.sleep(1)
    return session, None


def dosbox_window(session):
    """DOSBox's window, once it shows; None if DOSBox ends first. A loaded
    machine has taken DOSBox over 20 s to open it: the wait is for the
    window, and its time limit only a guard against a hang."""
    deadline = time.monotonic() + 180
    while time.monotonic() < deadline:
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
    if not display_ready():
        return ["the X display did not answer"]
    session, window = dosbox_on_display(["TARVELLO.COM 4000000000 > KEY.TXT", "CHOICE /C:XN > NUL",
                                         "IF ERRORLEVEL 2 GOTO other", "ECHO left > RESULT.TXT", "GOTO end", ":other",
                                         "ECHO other > RESULT.TXT", ":end"])
    if window is None:
        session.kill()
        return [f"no DOSBox window appeared under Xvfb: {(read('DOSBOX.LOG') or b'').decode(errors='replace')[-200:]}"]
    # The key is typed once TARVELLO is listing: once its file holds more
    # than the banner.
    deadline = time.monotonic() + 120
    while len(read("KEY.TXT") or b"") < 4096 and session.poll() is None and time.monotonic() < deadline:
        time.sleep(0.1)
    if session.poll() is not None:
        return ["DOSBox ended before the key was typed"]
    # DOSBox may make its window anew as it sets its video mode, and on a
    # busy machine take seconds to: the key goes to the window there is
    # now, found again until xdotool has typed it once. It is typed once
    # only, so that a second key cannot stand in for one TARVELLO took.
    typed = False
    while not typed and session.poll() is None and time.monotonic() < deadline:
        window = dosbox_window(session)
        typed = bool(window) and subprocess.run(["xdotool", "key", "--window", window, "x"],
                                                stderr=subprocess.DEVNULL).returncode == 0
        if not typed:
            time.sleep(0.3)
    if not typed:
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


# A .COM that writes the text screen's memory (80 x 25 characters and their
# attributes, at B800:0000) to SCREEN.BIN: what a run wrote on standard
# error, which no DOS command line can redirect.
SCREEN_DUMPER = """
    .code16
    .globl _start
_start:
    movw $0x3C00, %ax       # create SCREEN.BIN
    xorw %cx, %cx
    movw $name, %dx
    int $0x21
    jc done
    movw %ax, %bx
    pushw %ds
    movw $0xB800, %ax
    movw %ax, %ds
    movw $0x4000, %ax       # write 4,000 bytes from B800:0000
    movw $4000, %cx
    xorw %dx, %dx
    int $0x21
    popw %ds
    movw $0x3E00, %ax       # close it
    int $0x21
done:
    movw $0x4C00, %ax
    int $0x21
name:
    .asciz "SCREEN.BIN"
"""


def assemble(source_text, name):
    """A .COM program, NAME.COM in the folder, from 16-bit assembly."""
    for tool in ("as", "ld"):
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed (apt-get install binutils)")
    source = os.path.join(folder, name.lower() + ".s")
    with open(source, "w") as text:
        text.write(source_text)
    subprocess.run(["as", "--32", "-o", source + ".o", source], check=True)
    subprocess.run(["ld", "-m", "elf_i386", "-Ttext=0x100", "--oformat=binary", "-o",
                    os.path.join(folder, name + ".COM"), source + ".o"], check=True)


# A program that stays resident (function 31h) and watches function 0Bh of
# interrupt 21h: at its LOOKS-th call it finds Ctrl-C, as DOS does, and
# raises interrupt 23h with the caller's registers. Then it does what DOS
# does with the handler's return: after an IRET, or a far return with the
# carry flag clear, the call goes on; after a far return with the carry flag
# set (the flags left on the stack), the program ends, by function 4Ch.
# DOS needs the handler to keep every register for a call that goes on; the
# program checks them on either return, and ends the program with
# errorlevel 7 where one differs, so that a fault is seen where DOS would
# hide it by ending the program. DOSBox's own shell calls DOS from within,
# so every call it counts is the listed program's.
# The registers the handler must keep, in the order they are saved.
KEPT = ["ax", "bx", "cx", "dx", "si", "di", "bp", "sp", "ds", "es", "ss"]
SEGMENTS = {"ds", "es", "ss"}


def save_kept():
    return "\n".join(f"    movw %{r}, %cs:saved+{2 * i}" for i, r in enumerate(KEPT))


def check_kept():
    """Jumps to broken at the first register not as saved; AX is compared
    first, then serves to carry each segment register."""
    lines = []
    for i, r in enumerate(KEPT):
        if r in SEGMENTS:
            lines += [f"    movw %{r}, %ax", f"    cmpw %cs:saved+{2 * i}, %ax"]
        else:
            lines += [f"    cmpw %cs:saved+{2 * i}, %{r}"]
        lines += ["    jne broken"]
    return "\n".join(lines)


CTRL_C_AT_A_LOOK = """
    .code16
    .globl _start
_start:
    jmp install
old21:
    .word 0, 0
count:
    .word 0
ending:
    .byte 0
saved:
    .fill KEPT_COUNT, 2, 0
new21:
    cmpb $0x0B, %ah
    jne chain
    incw %cs:count
    cmpw $LOOKS, %cs:count
    jne chain
SAVE_KEPT
    int $0x23
    setc %cs:ending
    cmpw %sp, %cs:saved+SP_AT
    je an_iret
    addw $2, %sp            # a far return: the flags it left go
    jmp returned
an_iret:
    movb $0, %cs:ending     # the call goes on, whatever the carry flag
returned:
CHECK_KEPT
    movw %cs:saved, %ax
    cmpb $0, %cs:ending
    je chain
    movw $0x4C00, %ax       # the end, as DOS ends a program on Ctrl-C
    jmp chain
broken:
    movw $0x4C07, %ax
chain:
    ljmp *%cs:old21
install:
    movw $0x3521, %ax
    int $0x21
    movw %bx, old21
    movw %es, old21+2
    movw $0x2521, %ax
    movw $new21, %dx
    int $0x21
    movw $0x3100, %ax       # stay resident: 32 paragraphs, the PSP and this
    movw $0x20, %dx
    int $0x21
""".replace("SAVE_KEPT", save_kept()).replace("CHECK_KEPT", check_kept()).replace(
    "KEPT_COUNT", str(len(KEPT))).replace("SP_AT", str(2 * KEPT.index("sp")))


# A .COM that runs TARVELLO.COM with ARGS and its standard error (handle 2)
# going to STDERR.TXT, which no DOS command line can redirect, and ends
# with TARVELLO's errorlevel (127 if it could not run it). It gives back all
# but its own 64 KiB first, as EXEC needs, and keeps its stack pointer
# across EXEC, which DOS need not.
STDERR_TO_FILE = """
    .code16
    .globl _start
_start:
    movw $0x4A00, %ax
    movw $0x1000, %bx
    int $0x21
    movw $0x3C00, %ax
    xorw %cx, %cx
    movw $error_file, %dx
    int $0x21
    jc failed
    movw %ax, %bx
    movw $2, %cx
    movw $0x4600, %ax
    int $0x21
    jc failed
    movw $0x3E00, %ax
    int $0x21
    movw %cs, %ax
    movw %ax, tail_at+2
    movw %ax, fcb_1+2
    movw %ax, fcb_2+2
    movw %sp, saved_sp
    movw $0x4B00, %ax
    movw $program, %dx
    movw $parameters, %bx
    int $0x21
    cli
    movw %cs, %bx
    movw %bx, %ss
    movw %cs:saved_sp, %sp
    sti
    movw %bx, %ds
    movw %bx, %es
    jc failed
    movw $0x4D00, %ax
    int $0x21
    movb $0x4C, %ah
    int $0x21
failed:
    movw $0x4C7F, %ax
    int $0x21
saved_sp:
    .word 0
program:
    .asciz "TARVELLO.COM"
error_file:
    .asciz "STDERR.TXT"
tail:
    .byte TAIL_LENGTH
    .ascii "TAIL"
    .byte 13
fcb:
    .fill 16, 1, 0
parameters:
    .word 0
tail_at:
    .word tail, 0
fcb_1:
    .word fcb, 0
fcb_2:
    .word fcb, 0
"""


def screen_text():
    memory = read("SCREEN.BIN") or b""
    characters = memory[0::2].decode("cp437")
    return "\n".join(characters[at:at + 80].rstrip() for at in range(0, len(characters), 80))


def full_disk():
    if shutil.which("mkfs.fat") is None:
        skip("mkfs.fat is not installed (apt-get install dosfstools)")
    assemble(SCREEN_DUMPER, "SCREEN")
    image = os.path.join(folder, "FLOPPY.IMG")
    subprocess.run(["mkfs.fat", "-C", image, "160"], check=True, stdout=subprocess.DEVNULL)
    args = "0 e 4000000"  # 4.5 MB of fields, into 160 KiB
    tail = " " + args
    assemble(STDERR_TO_FILE.replace("TAIL_LENGTH", str(len(tail))).replace("TAIL", tail), "ERRFILE")
    # The screen is cleared first, so that all it holds is the run's.
    # Then the same run again with its standard error into a file, whose
    # bytes the screen does not show: DOSBox's console takes a bare LF as a
    # line end too.
    session = dosbox([f'imgmount a "{image}" -t floppy', "CLS", f"TARVELLO.COM {args} > A:\\OUT.TXT",
                      "IF ERRORLEVEL 1 ECHO one > STATUS.TXT", "IF ERRORLEVEL 2 ECHO more >> STATUS.TXT", "SCREEN.COM",
                      "COPY A:\\OUT.TXT C:\\OUT.TXT > NUL", "DEL A:\\OUT.TXT", "ERRFILE.COM > A:\\OUT.TXT",
                      "IF ERRORLEVEL 1 ECHO one > STATUS2.TXT", "IF ERRORLEVEL 2 ECHO more >> STATUS2.TXT"])
    session.wait(timeout=300)
    failures = []
    # DOSBox makes a redirection's file even where the IF is false: hence
    # the second line appends.
    for name in ("STATUS.TXT", "STATUS2.TXT"):
        status = (read(name) or b"").split()
        if status != [b"one"]:
            failures.append(f"the run on a full disk ended with errorlevel {'2 or more' if status else 0}, not 1 "
                            f"({name})")
    message = "tarvello: cannot write to standard output: the disk is full or the write failed"
    screen = screen_text()
    if message not in screen:
        failures.append(f"the screen holds no message of the full disk: {screen!r}")
    errors = read("STDERR.TXT")
    if errors != message.encode() + b"\r\n":
        failures.append(f"standard error held {errors!r}, not the message and CR LF")
    listing = read("OUT.TXT") or b""
    want = expected(args)
    if len(listing) < 100_000 or listing != want[:len(listing)]:
        failures.append(f"the file on the full disk is not the listing as far as it went: {len(listing)} bytes, "
                        f"{listing[:100]!r} ... {listing[-60:]!r}")
    print(f"the disk filled after {len(listing)} bytes of the listing")
    return failures


def wheel_number(n, count):
    """The count-th wheel number from n on, n's own first if it is one."""
    while True:
        if n >= 17 and math.gcd(n, 30030) == 1:
            count -= 1
            if count == 0:
                return n
        n += 1


def control_c():
    """Ctrl-C found at a look for a key of a run into a file: what was
    gathered is written before DOS ends the program, so that the file holds
    every field listed up to that look, whole, and no report; and DOS goes
    on sound, so that the next program at the same prompt runs as ever."""
    looks = 40
    assemble(CTRL_C_AT_A_LOOK.replace("LOOKS", str(looks)), "CTRLC")
    # The run would end by itself a few seconds on, with the report, were
    # Ctrl-C let go on.
    args = "4000000000 c 2000"
    session = dosbox(["CTRLC.COM", f"TARVELLO.COM {args} > OUT.TXT", "IF ERRORLEVEL 1 ECHO ctrl-c > STATUS.TXT",
                      "TARVELLO.COM 100 c 5 > NEXT.TXT", "IF ERRORLEVEL 1 ECHO next >> STATUS.TXT"])
    try:
        session.wait(timeout=120)
    except subprocess.TimeoutExpired:
        session.kill()
        return ["DOSBox did not come back to its prompt after Ctrl-C"]
    # The run looks at its first candidate and at every 128th after.
    last = wheel_number(4000000000, 1 + (looks - 1) * 128)
    want = expected(f"4000000000 e {last}")
    want = want[:want.rindex(b"\r\nElapsed")]
    listing = read("OUT.TXT") or b""
    failures = []
    if b"Elapsed clock ticks" in listing:
        failures.append("Ctrl-C did not end the run: it went on to its report")
    elif listing != want:
        failures.append(f"the file holds {len(listing)} bytes, not the {len(want)} of every field to {last}: "
                        f"{listing[-60:]!r} instead of {want[-60:]!r}")
    next_listing = read("NEXT.TXT")
    if next_listing is None or masked(next_listing) != expected("100 c 5"):
        failures.append(f"the next program at the prompt did not list 101 to 113: {next_listing!r}")
    if (read("STATUS.TXT") or b"").split():
        failures.append(f"runs that ended with an errorlevel other than 0 (7: the handler changed a register): "
                        f"{read('STATUS.TXT').decode().split()}")
    complaints = [line for line in (read("DOSBOX.LOG") or b"").decode(errors="replace").splitlines()
                  if line.startswith("Illegal")]
    if complaints:
        failures.append(f"DOSBox found {len(complaints)} reads or writes outside memory: {complaints[0]}")
    print(f"Ctrl-C at look {looks}: {len(listing)} bytes in the file")
    return failures


# What DOSBox cannot show, each a test of its own that says why it skips.
CANNOT = {
    "midnight": "DOSBox's BIOS tick counter never starts again at midnight; "
                "tests/platform/shared/day_clock_test.cpp counts the day",
}
if suite in CANNOT:
    skip(CANNOT[suite])

prepare()
problems = {"cases": cases, "windows": windows, "key": key, "full-disk": full_disk, "control-c": control_c}[suite]()
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
