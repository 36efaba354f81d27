#!/usr/bin/env python3
"""The machine code of TARVELLO.COM, read back from its ELF image.

    machine_code_test.py TARVELLO_DOS.ELF

GCC's 16-bit code is 32-bit code with operand-size prefixes, and an
instruction written by hand may be given a width other than the one it
means. This checks the widths that DOS and the processor see:

- no x87 instruction at all: a 386 without a 387 runs the program;
- every near call and return 32-bit (66h), as GCC's code pairs them;
- the one far return the Ctrl-C handler's, 16-bit (CBh, the 6 bytes of an
  interrupt less the flags), with the carry flag set just before it;
- the handler's stack operations mirrored: pushal, DS and ES pushed 16-bit,
  popped in the reverse order with the same widths, and no other.

Exits 77, saying why, when objdump is missing."""
import re, shutil, subprocess, sys

elf = sys.argv[1]
if shutil.which("objdump") is None:
    print("skipped: objdump is not installed (apt-get install binutils)")
    sys.exit(77)

PREFIXES = {"26", "2e", "36", "3e", "64", "65", "66", "67", "f2", "f3"}


def functions():
    """Each function's name and its instructions: (address, bytes, mnemonic, operands)."""
    raw = subprocess.run(["objdump", "-d", "-M", "i8086", "--wide", elf], check=True, stdout=subprocess.PIPE,
                         text=True).stdout
    found = {}
    name = None
    for line in raw.splitlines():
        header = re.match(r"^[0-9a-f]+ <(.+)>:$", line)
        if header:
            name = header.group(1)
            found[name] = []
            continue
        parts = line.split("\t")
        if name is None or len(parts) < 3 or not parts[0].strip().endswith(":"):
            continue
        words = parts[2].split(None, 1)
        found[name].append((parts[0].strip().rstrip(":"), parts[1].split(), words[0] if words else "",
                            words[1] if len(words) > 1 else ""))
    return found


def opcode(bytes_):
    """The instruction's prefixes and its first opcode byte."""
    at = 0
    while at < len(bytes_) and bytes_[at] in PREFIXES:
        at += 1
    return set(bytes_[:at]), bytes_[at] if at < len(bytes_) else ""


def is_x87(mnemonic, bytes_):
    return mnemonic.startswith("f") or mnemonic in ("wait", "fwait") or opcode(bytes_)[1] in (
        "d8", "d9", "da", "db", "dc", "dd", "de", "df", "9b")


NEAR_CALLS_AND_RETURNS = re.compile(r"^(call|ret)[lw]?$")
FAR_RETURNS = re.compile(r"^lret[lw]?$")
HANDLER = "ctrl_c_handler"
HANDLER_STACK = [("pushal", ["66", "60"]), ("push", ["1e"]), ("push", ["06"]),
                 ("pop", ["07"]), ("pop", ["1f"]), ("popal", ["66", "61"])]

failures = []
code = functions()
if HANDLER not in code:
    failures.append(f"no {HANDLER} in {elf}")
for name, instructions in code.items():
    for address, bytes_, mnemonic, operands in instructions:
        where = f"{name} at {address}: {' '.join(bytes_)} {mnemonic} {operands}".rstrip()
        prefixes, first = opcode(bytes_)
        if is_x87(mnemonic, bytes_):
            failures.append(f"an x87 instruction, which a 386 without a 387 cannot run: {where}")
        if NEAR_CALLS_AND_RETURNS.match(mnemonic) and "66" not in prefixes:
            failures.append(f"a 16-bit near call or return, where GCC's code pairs 32-bit ones: {where}")
        if FAR_RETURNS.match(mnemonic) or mnemonic.startswith("iret"):
            if name != HANDLER:
                failures.append(f"a far return outside the Ctrl-C handler: {where}")
            elif bytes_ != ["cb"]:
                failures.append(f"the Ctrl-C handler's return is not a 16-bit far return (CB): {where}")

handler = code.get(HANDLER, [])
if HANDLER in code and len(handler) < 2:
    failures.append(f"the Ctrl-C handler reads as {len(handler)} instructions")
elif handler:
    if [i[2] for i in handler[-2:]] != ["stc", handler[-1][2]] or not FAR_RETURNS.match(handler[-1][2]):
        failures.append(f"the Ctrl-C handler does not end with the carry set and a far return: "
                        f"{[i[2] for i in handler[-2:]]}")
    stack = [(m, b) for _, b, m, _ in handler if re.match(r"^(push|pop)", m)]
    if stack != HANDLER_STACK:
        failures.append(f"the Ctrl-C handler's stack operations are {stack}, not {HANDLER_STACK}")

for failure in failures:
    print(failure)
print(f"{sum(len(i) for i in code.values())} instructions in {len(code)} functions read")
sys.exit(1 if failures else 0)
