#!/usr/bin/env python3
"""seeds.py CASES_DIR SEEDS_DIR FILES_DIR: the fuzz target's seeds and input files from the end-to-end
cases (CASES_DIR/**/*.case).

Every distinct command line ("$ " step) goes into SEEDS_DIR as an argument-vector input of the target: a
NUL, then the arguments after the program name, each ended by a NUL but the last. Every input file of the
cases ("file: NAME" and its "| " lines) goes into FILES_DIR, the first case's text where names repeat; the
target puts the ones a line names into the line's working directory. Prints how many seeds it wrote."""
import glob
import hashlib
import os
import shlex
import sys


def case_files(lines):
    """The input files of a case's header: {name: text}."""
    files = {}
    name = None
    for line in lines:
        if line.startswith("$ ") or line == "$":
            break
        if name is not None and (line == "|" or line.startswith("| ")):
            files[name] += line[2:] + "\n"
            continue
        name = None
        if line.startswith("file:"):
            name = line[5:].strip()
            files[name] = ""
    return files


def main():
    cases, seeds, inputs = sys.argv[1:4]
    os.makedirs(seeds, exist_ok=True)
    os.makedirs(inputs, exist_ok=True)
    seen = set()
    for path in sorted(glob.glob(os.path.join(cases, "**", "*.case"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        for name, text in case_files(lines).items():
            target = os.path.join(inputs, name)
            if not os.path.exists(target):
                with open(target, "w", encoding="utf-8") as out:
                    out.write(text)
        for line in lines:
            if not (line.startswith("$ ") or line == "$"):
                continue
            try:
                args = shlex.split(line[2:])
            except ValueError:
                continue
            data = b"\0" + b"\0".join(a.encode("utf-8") for a in args)
            if data not in seen:
                seen.add(data)
                name = "case-" + hashlib.sha1(data).hexdigest()[:16]
                with open(os.path.join(seeds, name), "wb") as seed:
                    seed.write(data)
    print(len(seen))


if __name__ == "__main__":
    main()
