#!/usr/bin/env python3
"""The token-code generator refuses a table that breaks its rules, at configure time, saying why."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CMDLINE = os.path.join(HERE, "..", "..", "src", "cmdline")
GENERATOR = os.path.join(CMDLINE, "GenTokenDecls.cmake")
TABLE = os.path.join(CMDLINE, "TokenCodes.tab")
CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")

# (what the planted row does, the row, a text the refusal must hold)
CASES = [
    ("takes a code the object grammar keeps", "672 TOKEN_PLANTED",
     "TOKEN_PLANTED takes code 672, which the object grammar keeps"),
    ("takes the other kept code", "673 TOKEN_PLANTED",
     "TOKEN_PLANTED takes code 673, which the object grammar keeps"),
    ("takes a code another row has", "473 TOKEN_PLANTED",
     "TOKEN_PLANTED takes code 473, which TOKEN_UNKNOWN has already"),
    ("repeats a name", "999 TOKEN_UNKNOWN", "TOKEN_UNKNOWN has two rows"),
    ("is not a row", "TOKEN_PLANTED", "bad row 'TOKEN_PLANTED'"),
]


def generate(table_text, folder):
    codes = os.path.join(folder, "TokenCodes.tab")
    with open(codes, "w") as out:
        out.write(table_text)
    return subprocess.run([CMAKE, "-DMODE=header", "-DCODES=" + codes, "-DOUT=" + os.path.join(folder, "T.h"),
                           "-P", GENERATOR], capture_output=True, text=True)


class TokenCodeTableTest(unittest.TestCase):
    def setUp(self):
        with open(TABLE) as table:
            self.rows = table.read()
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def test_the_table_as_it_stands_is_taken(self):
        result = generate(self.rows, self.folder.name)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_planted_row_is_refused_with_its_reason(self):
        for what, row, reason in CASES:
            with self.subTest(what):
                result = generate(self.rows + row + "\n", self.folder.name)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(reason, " ".join(result.stderr.split()))


if __name__ == "__main__":
    unittest.main(verbosity=2)
