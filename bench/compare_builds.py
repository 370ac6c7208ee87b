#!/usr/bin/env python3
"""Runs one benchmark binary from two builds by turns and compares them.

    bench/compare_builds.py BEFORE_BINARY AFTER_BINARY [--rounds N] [--filter REGEX]

Each round runs the before binary, then the after binary (the order alternates every round, so
that a drift of the machine's speed falls on both alike), each once over every benchmark with one
repetition. The table gives, per benchmark, the median time of each build over the rounds and
their ratio (after / before), with the spread of the before build's rounds as a measure of the
noise: a ratio inside 1 +/- that spread is no change that this run can tell.
"""

import argparse
import re
import statistics
import subprocess
import sys


ROW = re.compile(r"^(\S+)\s+([0-9.]+) (ns|us|ms)\s+[0-9.]+ (?:ns|us|ms)\s+\d+")
SCALE = {"ns": 1.0, "us": 1e3, "ms": 1e6}
ANSI = re.compile(r"\x1b\[[0-9;]*m")


def run_once(binary, bench_filter):
    # Plain console output: some of the project's benchmarks interleave their cases with a
    # runner of their own that prints only the console table (and its ratios after it).
    args = [binary, "--benchmark_repetitions=1", "--benchmark_color=false"]
    if bench_filter:
        args.append("--benchmark_filter=" + bench_filter)
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    rows = {}
    for line in ANSI.sub("", out).splitlines():
        m = ROW.match(line)
        if m:
            rows.setdefault(m.group(1), []).append(float(m.group(2)) * SCALE[m.group(3)])
    return {name: statistics.median(ts) for name, ts in rows.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--filter", default="")
    opts = parser.parse_args()

    times = {"before": {}, "after": {}}
    for r in range(opts.rounds):
        order = ["before", "after"] if r % 2 == 0 else ["after", "before"]
        for which in order:
            binary = opts.before if which == "before" else opts.after
            for name, t in run_once(binary, opts.filter).items():
                times[which].setdefault(name, []).append(t)
        print(f"round {r + 1} of {opts.rounds} done", file=sys.stderr)

    print("| benchmark | before (ns) | after (ns) | after / before | noise (before) |")
    print("|---|---|---|---|---|")
    for name, before in times["before"].items():
        after = times["after"].get(name)
        if not after:
            continue
        b, a = statistics.median(before), statistics.median(after)
        spread = (max(before) - min(before)) / b / 2 if b else 0.0
        print(f"| {name} | {b:.1f} | {a:.1f} | {a / b:.3f} | +/-{spread:.3f} |")


if __name__ == "__main__":
    main()
