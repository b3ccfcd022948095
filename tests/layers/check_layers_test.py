#!/usr/bin/env python3
"""The layer checker on small made-up trees."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

TABLE = """\
layer core
layer cmdline
layer raid fwdata
layer CpMgmt
wiring core/main.cpp
arrow cmdline/Known.h raid/Id.h
"""

# Files of a tree that passes; each case adds or replaces files.
BASE = {
    "core/Log.cpp": '#include "core/Log.h"\n#include <cstdio>\n#include "Local.h"\n',
    "core/main.cpp": '#include "CpMgmt/Run.h"\n',
    "cmdline/Known.h": '#include "raid/Id.h"\n',
    "raid/Id.h": '#include "fwdata/Data.h"\n',
    "fwdata/Data.h": '#include "raid/Id.h"\n#include "core/Types.h"\n',
    "CpMgmt/Run.cpp": '#include "raid/Id.h"\n#include "cmdline/Known.h"\n',
}

CASES = [
    ("clean tree", {}, []),
    ("back-arrow from core", {"core/Log.cpp": '#include "CpMgmt/Run.h"\n'},
     ["src/core/Log.cpp:1: core may not include CpMgmt/Run.h (CpMgmt is above core)"]),
    ("back-arrow in a table file", {"raid/Ops.def": '  # include "CpMgmt/Run.h"\n'},
     ["src/raid/Ops.def:1: raid may not include CpMgmt/Run.h (CpMgmt is above raid)"]),
    ("a known arrow taken by another file", {"cmdline/Other.cpp": 'int a;\n#include "raid/Id.h"\n'},
     ["src/cmdline/Other.cpp:2: cmdline may not include raid/Id.h (raid is above cmdline)"]),
    ("stale known arrow", {"cmdline/Known.h": "\n"},
     ["TABLE: arrow cmdline/Known.h -> raid/Id.h is not in the code (remove the row)"]),
    ("unknown area", {"help/Text.cpp": '#include "core/Log.h"\n'},
     ["src/help/Text.cpp: area help is not in the layer table"]),
]


def run(files, table=TABLE):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "src")
        for rel, text in files.items():
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        table_path = os.path.join(tmp, "Layers.tab")
        with open(table_path, "w", encoding="utf-8") as f:
            f.write(table)
        return [e.replace(table_path, "TABLE") for e in check_layers.check(table_path, src)]


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for name, changes, expected in CASES:
            with self.subTest(name):
                self.assertEqual(run({**BASE, **changes}), expected)

    def test_stale_wiring_row(self):
        files = dict(BASE)
        del files["core/main.cpp"]
        self.assertEqual(run(files), ["TABLE: wiring file core/main.cpp does not exist"])

    def test_unreadable_row(self):
        self.assertEqual(run(BASE, TABLE + "wiring\n"), ["TABLE:7: cannot read the row"])


if __name__ == "__main__":
    unittest.main()
