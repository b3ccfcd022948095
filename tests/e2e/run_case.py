#!/usr/bin/env python3
"""Runs one end-to-end case file against the real program and the simulator.

A case file is a header followed by steps; all steps share one simulator state, so a sequence of
commands behaves like one machine.

Header lines (before the first step):
    # comment
    state: NAME.json         copy tests/e2e/fixtures/NAME.json as the simulator state
                             (without it the simulator creates its built-in default machine)
    env: NAME=VALUE          extra environment for every step
    allow-refused            the simulator's trace may hold refused frames

A step:
    $ ARGS                   the program's arguments, split like a POSIX shell would
    < TEXT                   a line of standard input (default: none, standard input is empty)
    > TEXT                   an expected line of standard output (">" alone: an empty line)
    ~ REGEX                  an expected line matching REGEX (Python re, whole line)
    %noeol                   the output's last line has no newline
    %json                    the standard output must parse as one JSON document
    %any                     skip the output comparison of this step
    ? CODE                   the expected exit code; ends the step

Each case runs in its own temporary directory, which is the working directory of every step, so the
logs and the console copy file stay apart. Set KEEP_E2E=1 to keep the directory.
"""
import argparse
import difflib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


class Step:
    def __init__(self, args, lineno):
        self.args = args
        self.lineno = lineno
        self.stdin = []
        self.expect = []  # (kind, text)
        self.noeol = False
        self.json = False
        self.any = False
        self.code = None


def parse_case(path):
    header = {"state": None, "env": {}, "allow_refused": False}
    steps = []
    cur = None
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if cur is None:
                if not line.strip() or line.startswith("#"):
                    continue
                if line.startswith("state:"):
                    header["state"] = line[6:].strip()
                    continue
                if line.startswith("env:"):
                    k, _, v = line[4:].strip().partition("=")
                    header["env"][k] = v
                    continue
                if line.strip() == "allow-refused":
                    header["allow_refused"] = True
                    continue
            if line.startswith("$ ") or line == "$":
                if cur is not None and cur.code is None:
                    raise SystemExit(f"{path}:{cur.lineno}: step has no '? CODE' line")
                cur = Step(shlex.split(line[2:]), n)
                steps.append(cur)
                continue
            if cur is None or cur.code is not None:
                if not line.strip() or line.startswith("#"):
                    continue
                raise SystemExit(f"{path}:{n}: line outside a step: {line!r}")
            if line == ">" or line.startswith("> "):
                cur.expect.append(("lit", line[2:]))
            elif line.startswith("~ "):
                cur.expect.append(("re", line[2:]))
            elif line == "<" or line.startswith("< "):
                cur.stdin.append(line[2:])
            elif line == "%noeol":
                cur.noeol = True
            elif line == "%json":
                cur.json = True
            elif line == "%any":
                cur.any = True
            elif line.startswith("? "):
                cur.code = int(line[2:].strip(), 0)
            elif line.startswith("#"):
                continue
            else:
                raise SystemExit(f"{path}:{n}: unknown line in a step: {line!r}")
    if cur is not None and cur.code is None:
        raise SystemExit(f"{path}:{cur.lineno}: step has no '? CODE' line")
    if not steps:
        raise SystemExit(f"{path}: no steps")
    return header, steps


def check_output(step, out):
    lines = out.split("\n")
    if out.endswith("\n"):
        lines.pop()
        eol_ok = not step.noeol
    else:
        eol_ok = step.noeol or out == ""
    errors = []
    ok = len(lines) == len(step.expect) and eol_ok
    if ok:
        for (kind, text), got in zip(step.expect, lines):
            if kind == "lit" and got != text:
                ok = False
            elif kind == "re" and not re.fullmatch(text, got):
                ok = False
    if not ok:
        want = [("> " if k == "lit" else "~ ") + t for k, t in step.expect]
        got = ["> " + l for l in lines]
        diff = difflib.unified_diff(want, got, "expected", "actual", lineterm="")
        errors.append("output differs:\n" + "\n".join(diff))
        if not eol_ok:
            errors.append("the output's final newline differs")
    return errors


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    ap.add_argument("case")
    opts = ap.parse_args()
    header, steps = parse_case(opts.case)

    work = tempfile.mkdtemp(prefix="arco-e2e-")
    state = os.path.join(work, "ardsim-state.json")
    trace = os.path.join(work, "ardsim-trace.txt")
    if header["state"]:
        shutil.copy(os.path.join(HERE, "fixtures", header["state"]), state)
    env = dict(os.environ)
    env.update({"ARDSIM_STATE": state, "ARDSIM_TRACE": trace, "LC_ALL": "C", "TZ": "UTC"})
    env.update(header["env"])

    failed = False
    for step in steps:
        stdin = "".join(l + "\n" for l in step.stdin)
        try:
            p = subprocess.run([opts.binary] + step.args, input=stdin.encode(), cwd=work, env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        except subprocess.TimeoutExpired:
            print(f"line {step.lineno}: $ {shlex.join(step.args)}: timed out")
            failed = True
            break
        out = p.stdout.decode("utf-8", errors="surrogateescape")
        errors = []
        if not step.any:
            errors += check_output(step, out)
        if step.json:
            try:
                json.loads(out)
            except ValueError as e:
                errors.append(f"not one JSON document: {e}")
        if p.returncode != step.code:
            errors.append(f"exit code {p.returncode}, expected {step.code}")
        if not header["allow_refused"] and os.path.exists(trace):
            with open(trace, encoding="utf-8", errors="replace") as t:
                refused = [l.rstrip() for l in t if "REFUSED" in l]
            if refused:
                errors.append("the simulator refused frames:\n  " + "\n  ".join(refused))
            os.unlink(trace)
        if errors:
            failed = True
            print(f"line {step.lineno}: $ {shlex.join(step.args)}")
            for e in errors:
                print("  " + e.replace("\n", "\n  "))
            err = p.stderr.decode("utf-8", errors="replace")
            if err:
                print("  stderr:\n    " + err.replace("\n", "\n    "))
    if os.environ.get("KEEP_E2E"):
        print(f"kept {work}")
    else:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
