#!/usr/bin/env python3
"""Checks the include directions of the source tree against its layer table.

    check_layers.py TABLE SRC_DIR

TABLE lines (# starts a comment):
    layer AREA...            one layer, lowest first; its areas may include each other and lower layers
    wiring PATH              a file (relative to SRC_DIR) that may include any area
    arrow PATH INCLUDED      one known include against the layers (INCLUDED as written in the #include)
    outside FOLDER AREA...   the files of FOLDER (beside SRC_DIR) may include these areas and no other

Only quoted includes whose first path part is an area are checked. Every violation is printed as
"SRC/PATH:LINE: AREA may not include INCLUDED" or "FOLDER/PATH:LINE: FOLDER may include only AREA of SRC,
not INCLUDED"; a wiring, arrow or outside row that no longer matches a file, an include or a folder is an
error too, so the table stays true. Exit code 1 when anything was printed.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".cpp", ".h", ".def", ".inc", ".tab", ".l", ".y.in")


def read_table(path):
    rank, wiring, arrows, outside, errors = {}, set(), set(), [], []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            words = raw.split("#", 1)[0].split()
            if not words:
                continue
            kind, args = words[0], words[1:]
            if kind == "layer" and args:
                level = len(set(rank.values()))
                for area in args:
                    rank[area] = level
            elif kind == "wiring" and len(args) == 1:
                wiring.add(args[0])
            elif kind == "arrow" and len(args) == 2:
                arrows.add((args[0], args[1]))
            elif kind == "outside" and len(args) >= 2:
                outside.append((args[0], args[1:]))
            else:
                errors.append(f"{path}:{n}: cannot read the row")
    return rank, wiring, arrows, outside, errors


def source_files(src):
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                full = os.path.join(root, name)
                yield os.path.relpath(full, src).replace(os.sep, "/"), full


def area_includes(full):
    """(line number, included path) of each quoted include with a folder in its path."""
    with open(full, encoding="utf-8", errors="replace") as f:
        for n, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m and "/" in m.group(1):
                yield n, m.group(1)


def check_outside(table, src, rank, folder, allowed):
    top = os.path.basename(os.path.normpath(src))
    root = os.path.join(os.path.dirname(os.path.normpath(src)), folder)
    errors = [f"{table}: outside {folder}: {area} is not an area of the layer table"
              for area in allowed if area not in rank]
    if not os.path.isdir(root):
        return errors + [f"{table}: outside folder {folder} does not exist"]
    for rel, full in source_files(root):
        for n, included in area_includes(full):
            target = included.split("/", 1)[0]
            if target in rank and target not in allowed:
                errors.append(f"{folder}/{rel}:{n}: {folder} may include only {' '.join(allowed)} of {top}, "
                              f"not {included}")
    return errors


def check(table, src):
    rank, wiring, arrows, outside, errors = read_table(table)
    top = os.path.basename(os.path.normpath(src))
    seen_files, used_arrows = set(), set()
    for rel, full in source_files(src):
        seen_files.add(rel)
        area = rel.split("/", 1)[0]
        if "/" not in rel:
            continue
        if area not in rank:
            errors.append(f"{top}/{rel}: area {area} is not in the layer table")
            continue
        if rel in wiring:
            continue
        for n, included in area_includes(full):
            target = included.split("/", 1)[0]
            if target not in rank or rank[target] <= rank[area]:
                continue
            if (rel, included) in arrows:
                used_arrows.add((rel, included))
                continue
            errors.append(f"{top}/{rel}:{n}: {area} may not include {included} ({target} is above {area})")
    for rel in sorted(wiring - seen_files):
        errors.append(f"{table}: wiring file {rel} does not exist")
    for rel, included in sorted(arrows - used_arrows):
        errors.append(f"{table}: arrow {rel} -> {included} is not in the code (remove the row)")
    for folder, allowed in outside:
        errors += check_outside(table, src, rank, folder, allowed)
    return errors


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    errors = check(argv[1], argv[2])
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
