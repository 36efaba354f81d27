#!/usr/bin/env python3
"""How near a listing into a pipe comes to its bound.

A run into a pipe can be no faster than the slower of two plain jobs: the
pipe's own (dd writing the same bytes from memory into the same reader) and
the listing's own (the same run into /dev/null). For each range this runs
the three side by side, a round at a time, and prints the median of each and
the median of the rounds' ratios of the pipe's run to the slower plain job.

  bench/pipe_bound.py TARVELLO [rounds]   (rounds: 7 by default)

The bytes dd writes are the run's own, kept in /dev/shm for the time of the
measurement.
"""
import os, statistics, subprocess, sys, tempfile, time

tarvello = sys.argv[1]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
ranges = [["17", "e", "20000000"], ["0", "e", "1000000000"], ["0", "e", "4294967295"]]


def timed(shell):
    start = time.perf_counter()
    subprocess.run(shell, shell=True, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   executable="/bin/bash")
    return time.perf_counter() - start


print(f"{'range':<16}{'dd | wc':>10}{'> null':>10}{'both':>10}{'| wc':>10}{'ratio':>8}{'to both':>9}")
for words in ranges:
    command = " ".join([tarvello] + words)
    with tempfile.NamedTemporaryFile(dir="/dev/shm") as listing:
        subprocess.run(command, shell=True, check=True, stdin=subprocess.DEVNULL, stdout=listing)
        pipe, alone, both, piped, ratios, both_ratios = [], [], [], [], [], []
        for _ in range(rounds):
            pipe.append(timed(f"dd bs=32k if={listing.name} status=none | wc -c"))
            alone.append(timed(f"{command} > /dev/null"))
            both.append(timed(f"{command} > /dev/null & dd bs=32k if={listing.name} status=none | wc -c; wait"))
            piped.append(timed(f"{command} | wc -c"))
            ratios.append(piped[-1] / max(pipe[-1], alone[-1]))
            both_ratios.append(piped[-1] / both[-1])
    print(f"{' '.join(words):<16}{statistics.median(pipe):>10.3f}{statistics.median(alone):>10.3f}"
          f"{statistics.median(both):>10.3f}{statistics.median(piped):>10.3f}{statistics.median(ratios):>8.2f}"
          f"{statistics.median(both_ratios):>9.2f}")
