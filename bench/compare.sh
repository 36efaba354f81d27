#!/usr/bin/env bash
# Builds tarvello and its yardstick, installs Debian's sieves (primesieve and
# the primes of bsdgames), checks that all four list the same primes, and
# prints a table of median wall times and ratios. Run from anywhere, as root
# (for apt-get) or with the packages already installed.
#   bench/compare.sh [runs]        runs per program and case, 5 by default
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}

if ! command -v primesieve >/dev/null || [ ! -x /usr/games/primes ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq primesieve bsdgames >/dev/null
fi

cmake --preset release >/dev/null
cmake --build --preset release --target tarvello tarvello_yardstick >/dev/null

python3 - "$runs" <<'PY'
import os, platform, statistics, subprocess, sys, time

runs = int(sys.argv[1])
tarvello = "build/release/tarvello"
yardstick = "build/release/bench/tarvello_yardstick"
cases = [
    ("count near 2^32", "4000000000", "c", "20000"),
    ("long run from the bottom", "17", "e", "20000000"),
    ("window in the middle", "2000000000", "e", "2010000000"),
]

def numbers(out):
    """The primes in a listing: tarvello's fields or a sieve's lines."""
    text = out.decode()
    if text.startswith("Tarvello"):
        text = text.split("\n\n", 1)[1].rsplit("\nElapsed", 1)[0]
    return [int(word) for word in text.split()]

def listing(command):
    return numbers(subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  check=True).stdout)

def median_ms(command, env=None):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, env=env,
                       check=True)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)

env_portable = dict(os.environ, TARVELLO_KERNEL="portable")
rows = []
for name, start, switch, value in cases:
    ours = [tarvello, start, switch, value]
    primes = listing(ours)
    last = primes[-1]
    sieves = {
        "primes": ["/usr/games/primes", start, str(last + 1)],
        "primesieve": ["primesieve", start, str(last), "--print"],
    }
    for label, command in [("yardstick", [yardstick, start, switch, value])] + list(sieves.items()):
        if listing(command) != primes:
            sys.exit(f"{label} lists other primes than tarvello for {name}")
    t = median_ms(ours)
    p = median_ms(ours, env_portable)
    y = median_ms([yardstick, start, switch, value])
    b = median_ms(sieves["primes"])
    s = median_ms(sieves["primesieve"])
    rows.append((f"`tarvello {start} {switch} {value}` ({name}, {len(primes):,} primes)", t, p, y, b, s))

cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), platform.processor())
print(f"Median wall time of {runs} runs, ms; standard input and output /dev/null. "
      f"{cpu}, {os.cpu_count()} cores, Linux {platform.release()}.\n")
print("| run | tarvello | portable kernel | yardstick | yardstick / tarvello | bsdgames primes | primesieve |")
print("|---|---:|---:|---:|---:|---:|---:|")
for run, t, p, y, b, s in rows:
    print(f"| {run} | {t:.1f} | {p:.1f} | {y:.1f} | {y / t:.1f}x | {b:.1f} | {s:.1f} |")
PY
