#!/usr/bin/env python3
"""The sanitizer build's time scale stays above its slowness.

A test's time limit is what the release build takes at the most on an idle machine, times the build's
time scale; the sanitizer build's scale is its slowness times the room left for a loaded machine. Here
a few runs of the real program on a machine of eight of the benchmark's large controllers (240 drives
each), where the work and not the start of the program takes most of a run, are each made in both
builds, in turn, several times. A run is measured by its processor time, which load on the machine
barely changes (its wall time grows with the load, and more for a long run than for a short one); the
least of each build's runs gives the slowness of the sanitizer build on that run. The check fails when
a slowness reaches the sanitizer build's scale, which leaves no room for load. It compares a ratio,
never a duration.

The sanitizer build's start (its runtime's, and the leak check at the exit) is a fixed tenth of a second
or two: many times a small run of the release build, but no limit of a run is that small.

Run from the sanitizer build, it finds the release build beside it (--release); where there is none, it
says so and is skipped (exit 77).
"""
import argparse
import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "bench"))

import run_bench  # noqa: E402
import run_case  # noqa: E402

# (what, the arguments, the exit code)
RUNS = [
    ("every drive", ["-PDList", "-aALL"], 0),
    ("every controller's whole report, object syntax", ["/call", "show", "all"], 0),
    ("a change of every controller, written back", ["-AdpSetProp", "RebuildRate", "41", "-aALL"], 0),
]
ROUNDS = 7
CONTROLLERS = 8


def processor_seconds(binary, machine, args, code, work):
    """The processor time of one run on a fresh copy of the machine, in a folder of its own; the run must
    end with its exit code."""
    folder = tempfile.mkdtemp(dir=work)
    state = os.path.join(folder, "ardsim-state.json")
    shutil.copy(machine, state)
    env = dict(os.environ, ARDSIM_STATE=state, LC_ALL="C", TZ="UTC")
    env.pop("ARDSIM_TRACE", None)
    limit = run_case.time_limit(10, binary)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    p = subprocess.run([binary] + args, cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=limit)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    seconds = after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
    shutil.rmtree(folder, ignore_errors=True)
    if p.returncode != code:
        out = p.stdout.decode(errors="replace")
        raise SystemExit(f"{binary} {' '.join(args)}: exit {p.returncode}\n{out}")
    return seconds


def slowness(sanitized, release, machine, args, code, work):
    """The least sanitized run over the least release run, the two taken in turn."""
    least = {sanitized: float("inf"), release: float("inf")}
    for i in range(ROUNDS):
        for binary in ((sanitized, release) if i % 2 else (release, sanitized)):
            least[binary] = min(least[binary], processor_seconds(binary, machine, args, code, work))
    return least[sanitized] / least[release], least


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True, help="the sanitizer build's program")
    ap.add_argument("--release", required=True, help="the release build's folder")
    opts = ap.parse_args()
    sanitized = os.path.abspath(opts.binary)
    release = os.path.join(os.path.abspath(opts.release), "arcocli")
    if not os.path.isfile(release):
        print(f"skipped: no release build beside the sanitizer build (no program at {release})")
        return 77
    scale = run_case.build_scale(sanitized)
    if run_case.build_scale(release) >= scale:
        print(f"skipped: {release} is no release build (its time scale is not below {scale})")
        return 77
    work = tempfile.mkdtemp(prefix="arco-time-scale-")
    failed = []
    try:
        machine = os.path.join(work, "large-machine.json")
        with open(machine, "w") as f:
            json.dump(run_bench.large_machine(CONTROLLERS), f)
        for what, args, code in RUNS:
            ratio, least = slowness(sanitized, release, machine, args, code, work)
            print(f"{ratio:5.1f}x  {least[release] * 1000:7.1f} ms against {least[sanitized] * 1000:7.1f} ms "
                  f"of processor  {what} ({' '.join(args)})")
            if ratio >= scale:
                failed.append(what)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failed:
        print(f"the sanitizer build's time scale, {scale}, is no longer above its slowness on: "
              + "; ".join(failed))
        return 1
    print(f"the sanitizer build's time scale, {scale}, is above its slowness on every run")
    return 0


if __name__ == "__main__":
    sys.exit(main())
