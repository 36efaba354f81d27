#!/usr/bin/env python3
"""The analysis of bench/compare.sh, from the repository's root: checks that
tarvello on every number of threads, its yardstick and Debian's sieves list
the same primes, then prints the tables of wall and processor times into
/dev/null, of wall times into a pipe that `wc -c` reads, and of the
kernels' rates, and draws the wall times against threads, both ways, as an
SVG plot (with gnuplot, when it is installed).
    bench/compare.py RUNS PLOT.svg"""
import json, os, platform, resource, shutil, statistics, subprocess, sys, time

runs = int(sys.argv[1])
plot_path = sys.argv[2]
tarvello = "build/release/tarvello"
yardstick = "build/release/bench/tarvello_yardstick"
bench = "build/release/bench/tarvello_bench"
usable = len(os.sched_getaffinity(0))
thread_counts = [t for t in (1, 2, 4, 8) if t < usable] + [usable]
cases = [
    ("count near 2^32", "4000000000", "c", "20000"),
    ("long run from the bottom", "17", "e", "20000000"),
    ("window in the middle", "2000000000", "e", "2010000000"),
    ("the whole 32-bit range", "0", "e", "4294967295"),
]

def listed(command, from_tarvello, then):
    """What `then` makes of the listed primes, one a line, whatever the layout."""
    words = "tr -s ' \\n' '\\n' | grep -x '[0-9][0-9]*' | head -n -1 | " if from_tarvello else ""
    shell = " ".join(command) + " </dev/null | " + words + then
    return subprocess.run(shell, shell=True, check=True, stdout=subprocess.PIPE, text=True).stdout.split()[0]

def checksum(command, from_tarvello):
    return listed(command, from_tarvello, "md5sum")

def children_cpu_ms():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (usage.ru_utime + usage.ru_stime) * 1000

def run_once(command, env, into_pipe):
    """Into /dev/null, or into a pipe that `wc -c` reads in large pieces."""
    if not into_pipe:
        subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, env=env, check=True)
        return
    program = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, env=env)
    subprocess.run(["wc", "-c"], stdin=program.stdout, stdout=subprocess.DEVNULL, check=True)
    program.stdout.close()
    if program.wait() != 0:
        sys.exit(f"{' '.join(command)} failed into a pipe")

def median_ms(command, env=None, times=runs, into_pipe=False):
    """Median wall time and median processor time (user + system, all threads; with a
    pipe, wc's too), ms."""
    walls, cpus = [], []
    for _ in range(times):
        cpu_before = children_cpu_ms()
        start = time.perf_counter()
        run_once(command, env, into_pipe)
        walls.append((time.perf_counter() - start) * 1000)
        cpus.append(children_cpu_ms() - cpu_before)
    return statistics.median(walls), statistics.median(cpus)

def threads(n):
    return dict(os.environ, TARVELLO_THREADS=str(n))

rows = []
pipe_rows = []  # the same runs into | wc -c
for name, start, switch, value in cases:
    whole = start == "0" and value == "4294967295"
    ours = [tarvello, start, switch, value]
    last = listed(ours, True, "tail -n 1")
    sieves = {"primes": ["/usr/games/primes", start, str(int(last) + 1)],
              "primesieve": ["primesieve", start, last, "--print"]}
    expected = checksum(ours, True)
    others = list(sieves.items()) + ([] if whole else [("yardstick", [yardstick, start, switch, value])])
    for label, command in others:
        if checksum(command, label == "yardstick") != expected:
            sys.exit(f"{label} lists other primes than tarvello for {name}")
    for n in thread_counts:
        if checksum(["TARVELLO_THREADS=" + str(n)] + ours, True) != expected:
            sys.exit(f"tarvello on {n} threads lists other primes for {name}")
    times = 1 if whole else runs
    t = [median_ms(ours, threads(n), times) for n in thread_counts]
    y = None if whole else median_ms([yardstick, start, switch, value])
    b = median_ms(sieves["primes"], times=times)
    s = median_ms(sieves["primesieve"], times=times)
    piped = [median_ms(ours, threads(n), times, into_pipe=True) for n in thread_counts]
    piped_b = median_ms(sieves["primes"], times=times, into_pipe=True)
    piped_s = median_ms(sieves["primesieve"], times=times, into_pipe=True)
    rows.append((f"`tarvello {start} {switch} {value}` ({name})", t, y, b, s))
    pipe_rows.append((piped, piped_b, piped_s))

cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")),
           platform.processor())
commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], stdout=subprocess.PIPE, text=True).stdout.strip()
machine = f"{cpu}, {usable} usable processors, Linux {platform.release()}, at {commit or 'an unknown commit'}"
print(f"Median wall time of {runs} runs (the whole range: 1 run), ms, each followed by the median "
      f"processor time of the same runs (user + system, all threads; cpu); standard input and output "
      f"/dev/null. {machine}.\n")
heads = " | ".join(f"{n} thread{'s' if n > 1 else ''} | cpu" for n in thread_counts)
print(f"| run | {heads} | yardstick | bsdgames primes | cpu | primesieve | cpu | primesieve / tarvello |")
print("|---|" + "---:|" * (2 * len(thread_counts) + 6))
def both(measured):
    return f"{measured[0]:.1f} | {measured[1]:.1f}"
for run, t, y, b, s in rows:
    cells = " | ".join(both(x) for x in t)
    yard = "-" if y is None else f"{y[0]:.1f}"
    print(f"| {run} | {cells} | {yard} | {both(b)} | {both(s)} | {s[0] / t[-1][0]:.2f}x |")

print(f"\nThe same runs into a pipe that `wc -c` reads: median wall time, ms.\n")
heads = " | ".join(f"{n} thread{'s' if n > 1 else ''}" for n in thread_counts)
print(f"| run | {heads} | bsdgames primes | primesieve | primesieve / tarvello |")
print("|---|" + "---:|" * (len(thread_counts) + 3))
for (run, *_), (t, b, s) in zip(rows, pipe_rows):
    cells = " | ".join(f"{x[0]:.1f}" for x in t)
    print(f"| {run} | {cells} | {b[0]:.1f} | {s[0]:.1f} | {s[0] / t[-1][0]:.2f}x |")

out = subprocess.run([bench, "--benchmark_filter=BM_primes", "--benchmark_format=json"], check=True,
                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
results = json.loads(out)["benchmarks"]
kernels = sorted({r["name"].split("/")[0].removeprefix("BM_primes_") for r in results})
starts = sorted({int(r["name"].split("/")[1]) for r in results})
print("\nThe kernels on one thread, batches of primes (every divisor checked), G checks/s:\n")
print("| kernel | " + " | ".join(f"from {s:,}" for s in starts) + " |")
print("|---|" + "---:|" * len(starts))
for k in kernels:
    rate = {int(r["name"].split("/")[1]): r.get("checks/s", 0) for r in results
            if r["name"].split("/")[0] == "BM_primes_" + k}
    print(f"| {k} | " + " | ".join(f"{rate[s] / 1e9:.1f}" for s in starts) + " |")

def draw(path):
    """One panel a run: tarvello's wall time against threads, the sieves as level lines."""
    if shutil.which("gnuplot") is None:
        print(f"\nNo plot: gnuplot is not installed (apt-get install gnuplot-nox).", file=sys.stderr)
        return
    script = [f"set terminal svg size 960,720 dynamic font 'sans,11'", f"set output '{path}'",
              f"set multiplot layout 2,2 title 'Wall time against threads ({machine})' font 'sans,10'",
              "set logscale x 2", f"set xtics ({', '.join(map(str, thread_counts))})",
              "set xlabel 'threads'", "set ylabel 'ms'", "set yrange [0:*]",
              "set key top right", "set grid"]
    for (run, t, _, b, s), (pt, pb, ps) in zip(rows, pipe_rows):
        script.append(f"set title '{run.split('` (')[0].strip('`')}'")
        script.append(f"set xrange [1:{thread_counts[-1]}]")
        for name, measured in (("tarvello", t), ("piped", pt)):
            points = "\n".join(f"{n} {x[0]:.3f}" for n, x in zip(thread_counts, measured))
            script.append(f"${name} << EOD\n" + points + "\nEOD")
        script.append(f"plot $tarvello with linespoints lw 2 lc 1 title 'tarvello', "
                      f"$piped with linespoints lw 2 lc 2 title 'tarvello | wc -c', "
                      f"{s[0]:.3f} with lines lc 1 dt 2 title 'primesieve -p', "
                      f"{ps[0]:.3f} with lines lc 2 dt 2 title 'primesieve -p | wc -c', "
                      f"{b[0]:.3f} with lines lc 1 dt 3 title 'bsdgames primes', "
                      f"{pb[0]:.3f} with lines lc 2 dt 3 title 'primes | wc -c'")
    script.append("unset multiplot")
    subprocess.run(["gnuplot"], input="\n".join(script) + "\n", text=True, check=True)
    print(f"\nThe plot: {path}")

draw(plot_path)
