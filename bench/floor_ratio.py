#!/usr/bin/env python3
"""How tarvello's helpers scale against the floor of a pool of threads
(bench/floor.cpp: the same trial division split between threads that
share nothing), its threads started one after another and started
together, and against the plain pool that hands its blocks over in order
to one thread, as a listing must. For each run: the median wall time and
processor time (user + system, all threads) on all usable processors over
the same on one thread, tarvello's into /dev/null beside the floors', in
interleaved rounds. The floor decides the walk that tarvello's run lists, and must find
as many primes. From the repository's root, after
cmake --build --preset release; under taskset, "all" is the processors it
allows.
    bench/floor_ratio.py [ROUNDS [FIRST...]]   7 rounds, every run, by default"""
import os
import resource
import statistics
import subprocess
import sys
import time

rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 7
chosen = sys.argv[2:]
tarvello = "build/release/tarvello"
floor = "build/release/bench/tarvello_floor"
usable = len(os.sched_getaffinity(0))
runs = [("4000000000", "c", "20000"), ("17", "e", "20000000"), ("2000000000", "e", "2010000000"),
        ("0", "e", "1000000000")]


def listed_primes(run):
    """How many primes tarvello's run lists, and the last of them, read as
    they come: the longest run lists 800 MB."""
    numbers = []  # the last two numbers read: the last prime, then the ticks
    count = 0
    rest = b""
    with subprocess.Popen([tarvello, *run], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE) as listing:
        while chunk := listing.stdout.read(1 << 20):
            words = (rest + chunk).split()
            rest = words.pop() if words and not chunk[-1:].isspace() else b""
            digits = [word for word in words if word.isdigit()]
            count += len(digits)
            numbers = (numbers + digits)[-2:]
    if rest.isdigit():
        count += 1
        numbers = (numbers + [rest])[-2:]
    return count - 1, int(numbers[0])


def timed(command, env=None):
    """Wall and processor time of one run, ms."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, env=env, check=True)
    wall = (time.perf_counter() - start) * 1000
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime) * 1000
    return wall, cpu


print(f"Medians of {rounds} interleaved rounds; ratios of {usable} threads to 1; into /dev/null.\n")
print("| run | wall, 1 thread, ms: tarvello | floor | wall ratio: tarvello | floor | floor together | in order "
      "| processor time ratio: tarvello | floor | floor together | in order |")
print("|---|" + "---:|" * 10)
for run in runs:
    if chosen and run[0] not in chosen:
        continue
    count, last_prime = listed_primes(run)
    first, last = run[0], str(last_prime)
    # The wheel starts at 17; tarvello lists the primes below it by themselves.
    below_wheel = sum(1 for prime in (2, 3, 5, 7, 11, 13) if prime >= int(first))
    for form in ([], ["together"], ["in-order"]):
        floor_count = subprocess.run([floor, first, last, str(usable), *form], stdout=subprocess.PIPE, text=True,
                                     check=True).stdout
        if int(floor_count) + below_wheel != count:
            sys.exit(f"{' '.join(run)}: the floor{' ' if form else ''}{' '.join(form)} finds {floor_count.strip()} "
                     f"primes, tarvello lists {count}")
    who_runs = ("tarvello", "floor", "together", "in-order")
    samples = {(who, threads): [] for who in who_runs for threads in (1, usable)}
    commands = {("tarvello", threads): ([tarvello, *run], dict(os.environ, TARVELLO_THREADS=str(threads)))
                for threads in (1, usable)}
    commands |= {("floor", threads): ([floor, first, last, str(threads)], None) for threads in (1, usable)}
    commands |= {(form, threads): ([floor, first, last, str(threads), form], None)
                 for form in ("together", "in-order") for threads in (1, usable)}
    order = list(commands)
    for round_number in range(rounds):
        # Turned round every other round: a run after one on a single thread
        # finds the other processors' caches cold.
        for key in order if round_number % 2 == 0 else reversed(order):
            samples[key].append(timed(*commands[key]))
    median = {key: (statistics.median(w for w, _ in values), statistics.median(c for _, c in values))
              for key, values in samples.items()}
    ratio = {who: [median[who, usable][i] / median[who, 1][i] for i in (0, 1)] for who in who_runs}
    print(f"| `{' '.join(run)}` | {median['tarvello', 1][0]:.1f} | {median['floor', 1][0]:.1f} | "
          + " | ".join(f"{ratio[who][0]:.3f}" for who in who_runs) + " | "
          + " | ".join(f"{ratio[who][1]:.3f}" for who in who_runs) + " |", flush=True)
