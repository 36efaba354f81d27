#!/usr/bin/env python3
"""Each vector kernel's object holds its instruction set's 32-bit vector
multiply: a build that silently fell back to scalar code (a target pragma
the compiler ignored, a flag lost) fails here.
    vector_multiply_check.py OBJDUMP ARCHIVE SOURCE=REGEX...
SOURCE names the kernel's object in the archive by its source (neon.cpp for
neon.cpp.o, or neon.cpp.obj from MinGW), REGEX the multiply's mnemonic and
operands as objdump writes them."""
import re
import subprocess
import sys

objdump, archive, *wanted = sys.argv[1:]
listing = subprocess.run([objdump, "-d", archive], stdout=subprocess.PIPE, text=True, check=True).stdout
members = {}
member = None
for line in listing.splitlines():
    header = re.match(r"^(\S+)\.(?:o|obj):\s+file format", line)
    if header:
        member = header.group(1)
        members[member] = []
    elif member and "\t" in line:
        members[member].append(line.split("\t", 2)[-1])
failures = []
for want in wanted:
    name, pattern = want.split("=", 1)
    if name not in members:
        failures.append(f"no {name} in {archive}")
        continue
    found = sum(1 for instruction in members[name] if re.search(pattern, instruction))
    print(f"{name}: {found} instructions match {pattern!r}, of {len(members[name])}")
    if found == 0:
        failures.append(f"{name} holds no {pattern!r}: its kernel is scalar code")
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
