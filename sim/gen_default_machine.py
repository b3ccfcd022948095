#!/usr/bin/env python3
"""Writes the simulator's built-in default machine as a C++ raw string from its JSON source.

    gen_default_machine.py SOURCE.json OUTPUT.inc
"""
import json
import sys

DELIMITER = "json"


def main(source, output):
    with open(source, encoding="utf-8") as f:
        text = f.read()
    try:
        json.loads(text)
    except ValueError as e:
        sys.exit(f"{source}: not a JSON document: {e}")
    if f'){DELIMITER}"' in text:
        sys.exit(f"{source}: holds the raw-string end ){DELIMITER}\"")
    body = (f"// Generated from {source.rsplit('/', 1)[-1]} at build time; edit that file instead.\n"
            f'R"{DELIMITER}({text}){DELIMITER}"\n')
    try:
        with open(output, encoding="utf-8") as f:
            if f.read() == body:
                return 0
    except OSError:
        pass
    with open(output, "w", encoding="utf-8") as f:
        f.write(body)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    sys.exit(main(sys.argv[1], sys.argv[2]))
