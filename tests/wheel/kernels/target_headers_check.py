#!/usr/bin/env python3
"""Checks that each kernel's file that switches the instruction set includes
every header from outside the program before it does: a header entered after
the switch would have its functions of external linkage built for that
instruction set, and the linker might keep that copy for everyone.
    target_headers_check.py COMPILER SOURCE_ROOT
The kernels that switch are those whose rows (wheel/kernels/kernels.hpp)
name an instruction set on the compiler's architecture, as the compiler
expands the rows. The compiler preprocesses each of their files (-E); its
line markers say where each header is entered, and the switch shows as the
pragma it expands to."""
import os
import re
import subprocess
import sys

# The program's own headers are those under source_root, every layer's.
compiler, source_root = sys.argv[1], os.path.realpath(sys.argv[2])


# The rows, each written out as "switching_kernel FILE" where it names an
# instruction set, and as nothing where it does not.
rows = subprocess.run([compiler, "-std=c++20", "-I", source_root, "-x", "c++", "-E", "-P", "-"], check=True,
                      input='#include "wheel/kernels/kernels.hpp"\n'
                            "#define SWITCHING(file, name, lanes, vectors_a_step, ...) __VA_OPT__(switching_kernel file)\n"
                            "TARVELLO_KERNEL_ROWS(SWITCHING)\n",
                      stdout=subprocess.PIPE, text=True).stdout
kernels = [os.path.join(source_root, "wheel", "kernels", file + ".cpp")
           for file in re.findall(r"\bswitching_kernel (\w+)", rows)]
switch = re.compile(r"^#pragma (GCC target|clang attribute push)")
entered = re.compile(r'^# \d+ "([^"]+)"((?: \d)*)$')
failures = []
for kernel in kernels:
    text = subprocess.run([compiler, "-std=c++20", "-I", source_root, "-E", kernel], check=True,
                          stdout=subprocess.PIPE, text=True).stdout
    switched = False
    seen = set()
    for line in text.splitlines():
        if switch.match(line):
            switched = True
            continue
        marker = entered.match(line)
        if not marker or "1" not in marker.group(2).split():
            continue
        path = marker.group(1)
        if path in seen:
            continue
        seen.add(path)
        outside = not os.path.realpath(path).startswith(source_root + os.sep)
        if switched and outside:
            failures.append(f"{kernel}: {path} is first included after the instruction-set switch")
    if not switched:
        failures.append(f"{kernel}: no instruction-set switch found")
for failure in failures:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
names = ", ".join(os.path.basename(kernel) for kernel in kernels) or "none on this architecture"
print(f"{len(kernels)} kernels switch the instruction set ({names}), each after every outside header")
