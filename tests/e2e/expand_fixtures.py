#!/usr/bin/env python3
"""Writes every fixture state as a whole machine for the unit tests: NAME.json is copied and
NAME.patch.json becomes NAME.json (the patch on the default machine).

    expand_fixtures.py OUTPUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_case  # noqa: E402


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name in sorted(os.listdir(run_case.FIXTURES)):
        if not name.endswith(".json"):
            continue
        state = name.replace(".patch.json", ".json")
        target = os.path.join(out_dir, state)
        tmp = target + ".tmp"
        run_case.write_state(state, [], tmp)
        os.replace(tmp, target)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    sys.exit(main(sys.argv[1]))
