#!/usr/bin/env bash
# Builds tarvello, its yardstick and the kernel benchmarks, checks that they
# and Debian's sieves (primesieve and the primes of bsdgames) list the same
# primes, and prints three tables (bench/compare.py): median wall times of
# whole runs on 1, 2, 4, 8 and all threads beside the others into /dev/null,
# each with the processor time (user and system, on all threads) that the
# same runs took; the same runs' wall times into a pipe that `wc -c` reads;
# and the checks per second of each kernel; and draws both wall times against
# threads in doc/performance.svg (with gnuplot). Run from anywhere, with the
# sieves and gnuplot installed (apt-get install primesieve bsdgames
# gnuplot-nox; .ci/run installs them).
#   bench/compare.sh [runs]   runs per program and case, 5 by default; the
#                             whole 32-bit range is run once per column
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}

if ! command -v primesieve >/dev/null || [ ! -x /usr/games/primes ]; then
  echo "compare.sh needs Debian's primesieve and bsdgames: apt-get install primesieve bsdgames" >&2
  exit 1
fi

cmake --preset release >/dev/null
cmake --build --preset release --target tarvello tarvello_yardstick tarvello_bench >/dev/null

python3 bench/compare.py "$runs" doc/performance.svg
