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


# The wire format below everything, and a simulator beside src that may include only it.
WIRE_TABLE = "layer wire\n" + TABLE + "outside sim wire\n"
WIRE_BASE = {
    **BASE,
    "wire/Packet.h": '#include <cstdint>\n#include "wire/blocks/Block.h"\n',
    "wire/blocks/Block.h": "struct Block {};\n",
    "core/Types.h": '#include "wire/Packet.h"\n',
}
SIM_BASE = {
    "sim/sim_entry.cpp": '#include "sim_api.h"\n#include <nlohmann/json.hpp>\n#include "wire/Packet.h"\n',
    "sim/handlers/vds.cpp": '#include "handlers/local.h"\n#include "wire/blocks/Block.h"\n',
}

WIRE_CASES = [
    ("clean tree", {}, {}, []),
    ("back-arrow from wire", {"wire/blocks/Block.h": '#include "core/Types.h"\n'}, {},
     ["src/wire/blocks/Block.h:1: wire may not include core/Types.h (core is above wire)"]),
    ("simulator includes another area", {},
     {"sim/sim_dcmd.cpp": '#include "wire/Packet.h"\n#include "fwdata/Data.h"\n'},
     ["sim/sim_dcmd.cpp:2: sim may include only wire of src, not fwdata/Data.h"]),
    ("simulator table file in a subfolder", {},
     {"sim/handlers/ops.def": ' #  include "core/Types.h"\n'},
     ["sim/handlers/ops.def:1: sim may include only wire of src, not core/Types.h"]),
]


def run(files, table=TABLE, beside=None):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "src")
        for rel, text in files.items():
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        for rel, text in (beside or {}).items():
            path = os.path.join(tmp, rel)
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

    def test_wire_cases(self):
        for name, changes, sim_changes, expected in WIRE_CASES:
            with self.subTest(name):
                got = run({**WIRE_BASE, **changes}, WIRE_TABLE, {**SIM_BASE, **sim_changes})
                self.assertEqual(got, expected)

    def test_stale_outside_rows(self):
        self.assertEqual(run(WIRE_BASE, WIRE_TABLE), ["TABLE: outside folder sim does not exist"])
        self.assertEqual(run(WIRE_BASE, WIRE_TABLE + "outside sim wire net\n", SIM_BASE),
                         ["TABLE: outside sim: net is not an area of the layer table"])


if __name__ == "__main__":
    unittest.main()
