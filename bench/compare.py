#!/usr/bin/env python3
"""Sets this tree's benchmark figures beside another commit's, in one run.

    bench/compare.py COMMIT [--filter REGEX] [--turns N] [--cpu N] [--jobs N]

COMMIT is built in a temporary worktree (removed afterwards); this tree's
benchmarks are built in its build folder (--build). The old side is
configured with the same settings the build folder holds (build type,
compilers, their flags, the sanitizer and fuzz switches), so an optimised
build is never set beside a debug or sanitizer one. The two binaries then
run the chosen benchmarks turn about, N turns each, the first to go changing
every turn, so load on a shared machine meets both alike. Each figure (the
time and every counter) is the median of its turns; the times also show their
spread, (largest - smallest) / median over the turns. --cpu pins both runs
with taskset, which steadies them: one processor ("14"), or a list of them
("11-14", "3,5,14") for a build that draws on helper threads, which one
processor would serve one at a time.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = "nightveil_bench"
BINARY = os.path.join("bench", TARGET)
# What every run reports that is not one of its figures.
NOT_FIGURES = {
    "family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads", "iterations",
    "cpu_time",
}


def run(cmd, **kw):
    print("+ " + " ".join(cmd), file=sys.stderr)
    subprocess.run(cmd, check=True, **kw)


# The cache entries that change the code a build makes; both sides take the
# same ones.
SHAPING = ("CMAKE_BUILD_TYPE", "CMAKE_C_COMPILER", "CMAKE_CXX_COMPILER", "CMAKE_C_FLAGS", "CMAKE_CXX_FLAGS",
           "NV_SANITIZE", "NV_FUZZ")


def configure(source, folder, env=None, settings=()):
    defines = ["-D" + name + "=" + value for name, value in settings]
    run(["cmake", "-S", source, "-B", folder, "-G", "Ninja"] + defines, stdout=subprocess.DEVNULL, env=env)


def cached(folder):
    """The shaping settings of a configured build folder, as (name, value) pairs."""
    found = {}
    with open(os.path.join(folder, "CMakeCache.txt")) as f:
        for line in f:
            m = re.match(r"([A-Za-z_]+):[A-Z]+=(.*)$", line.rstrip("\n"))
            if m and m.group(1) in SHAPING:
                found[m.group(1)] = m.group(2)
    return [(name, found[name]) for name in SHAPING if name in found]


def build(folder, jobs, env=None):
    run(["ninja", "-C", folder, "-j", str(jobs), BINARY], stdout=subprocess.DEVNULL, env=env)
    return os.path.join(folder, BINARY)


def turn(binary, pattern, cpu, out):
    cmd = [binary, "--benchmark_filter=" + pattern, "--benchmark_out=" + out, "--benchmark_out_format=json"]
    if cpu is not None:
        cmd = ["taskset", "-c", str(cpu)] + cmd
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out) as f:
        return json.load(f)["benchmarks"]


def figures(entry):
    """name -> value for one benchmark entry: its time and its counters."""
    out = {"time_" + entry.get("time_unit", "ns"): entry["real_time"]}
    for key, value in entry.items():
        if key in NOT_FIGURES or key == "real_time" or not isinstance(value, (int, float)):
            continue
        out[key] = value
    return out


def spread(values):
    """How far a figure's turns lie apart: (largest - smallest) / median."""
    if not values or not statistics.median(values):
        return "-"
    return f"{(max(values) - min(values)) / statistics.median(values):.0%}"


def gather(results, into, labels):
    for entry in results:
        if entry.get("run_type", "iteration") != "iteration" or entry.get("error_occurred"):
            continue
        name = entry["name"]
        labels.setdefault(name, entry.get("label", ""))
        for key, value in figures(entry).items():
            into.setdefault(name, {}).setdefault(key, []).append(value)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("commit", help="the commit to set beside this tree (HEAD~1, a hash, a branch)")
    ap.add_argument("--filter", default="BM_ParticleFrame", help="benchmark name pattern (default %(default)s)")
    ap.add_argument("--turns", type=int, default=5, help="runs of each build (default %(default)s)")
    ap.add_argument("--cpu", help="pin both builds' runs to these processors (a taskset list: 14, 11-14)")
    ap.add_argument("--jobs", type=int, default=5, help="build jobs (default %(default)s)")
    ap.add_argument("--build", default=os.path.join(HERE, "..", "build"), help="this tree's build folder")
    args = ap.parse_args()

    repo = subprocess.run(["git", "-C", HERE, "rev-parse", "--show-toplevel"], check=True, capture_output=True,
                          text=True).stdout.strip()
    commit = subprocess.run(["git", "-C", repo, "rev-parse", "--verify", args.commit + "^{commit}"], check=True,
                            capture_output=True, text=True).stdout.strip()
    scratch = tempfile.mkdtemp(prefix="nv-compare-")
    source = os.path.join(scratch, "src")
    try:
        run(["git", "-C", repo, "worktree", "add", "--detach", source, commit], stdout=subprocess.DEVNULL)
        # the cache hits across worktrees when paths are taken relative to each
        env = dict(os.environ, CCACHE_BASEDIR=source, CCACHE_NOHASHDIR="true")
        here = os.path.abspath(args.build)
        if not os.path.exists(os.path.join(here, "build.ninja")):
            configure(repo, here)
        settings = cached(here)
        shown = ", ".join(f"{name}={value or '(default)'}" for name, value in settings)
        print("both sides built with " + shown, file=sys.stderr)
        if dict(settings).get("NV_SANITIZE") == "ON" or dict(settings).get("NV_FUZZ") == "ON":
            print("note: an instrumented build; its figures say little of the shipped program", file=sys.stderr)
        there = os.path.join(source, "build")
        configure(source, there, env, settings)
        differ = [name for name, value in settings if dict(cached(there)).get(name, value) != value]
        if differ:
            sys.exit("compare.py: the old side would build differently in " + ", ".join(differ))
        old = build(there, args.jobs, env)
        new = build(here, args.jobs)

        sides = {"before": {}, "after": {}}
        labels = {}
        for t in range(args.turns):
            order = [("before", old), ("after", new)]
            if t % 2:
                order.reverse()
            for side, binary in order:
                print(f"turn {t + 1}/{args.turns}: {side}", file=sys.stderr)
                gather(turn(binary, args.filter, args.cpu, os.path.join(scratch, side + ".json")), sides[side],
                       labels)

        print(f"before: {commit[:12]}   after: this tree   {args.turns} turns each, medians"
              + (f", pinned to cpu {args.cpu}" if args.cpu is not None else ""))
        names = sorted(set(sides["before"]) | set(sides["after"]), key=lambda n: list(labels).index(n))
        rows = [("benchmark", "figure", "before", "after", "after/before", "spread before/after")]
        for name in names:
            b, a = sides["before"].get(name, {}), sides["after"].get(name, {})
            for key in list(dict.fromkeys(list(b) + list(a))):
                mb = statistics.median(b[key]) if key in b else None
                ma = statistics.median(a[key]) if key in a else None
                ratio = f"{ma / mb:.3f}" if mb and ma is not None else "-"
                rows.append((name if key.startswith("time_") else "", key, "-" if mb is None else f"{mb:.6g}",
                             "-" if ma is None else f"{ma:.6g}", ratio,
                             f"{spread(b.get(key))}/{spread(a.get(key))}" if key.startswith("time_") else ""))
            if labels.get(name):
                rows.append(("", "label: " + labels[name], "", "", "", ""))
        widths = [max(len(r[i]) for r in rows) for i in range(6)]
        for r in rows:
            print("  ".join(c.ljust(w) if i < 2 else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths))).rstrip())
    finally:
        subprocess.run(["git", "-C", repo, "worktree", "remove", "--force", source], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        shutil.rmtree(scratch, ignore_errors=True)
        subprocess.run(["git", "-C", repo, "worktree", "prune"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
