"""The layer check on a small fixture tree: clean as committed, then broken one way at a time.

    check_layers_test.py <check-layers.py> <fixture tree>
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKER = None
FIXTURE = None

# (name, file to write, its text, what the report must say). The fixture's floors, lowest
# first: base, middle, top; the program app above them is the only one allowed Qt.
BROKEN_INCLUDES = [
    ("upward include", "base/Base.cpp", '#include "middle/Middle.h"\n',
     "base/Base.cpp:1: includes \"middle/Middle.h\": 'base' may not use 'middle'"),
    ("upward include two floors up, after other lines", "middle/Middle.cpp",
     '#include "middle/Middle.h"\n\n#  include <top/Top.h>\n',
     "middle/Middle.cpp:3: includes \"top/Top.h\": 'middle' may not use 'top'"),
    ("relative path into a higher floor", "middle/Sneaky.h", '#include "../top/Top.h"\n',
     "middle/Sneaky.h:1: includes \"../top/Top.h\": 'middle' may not use 'top'"),
    ("relative path out of the tree", "base/Outside.h", '#include "../../elsewhere/Header.h"\n',
     "base/Outside.h:1: includes \"../../elsewhere/Header.h\": the path leaves the source tree"),
    ("Qt module header below the program", "top/Top.cpp", '#include <QString>\n',
     "top/Top.cpp:1: includes \"QString\": 'top' may not use 'Qt'"),
    ("Qt header with its module folder", "middle/Middle.cpp", '#include <QtCore/QObject>\n',
     "middle/Middle.cpp:1: includes \"QtCore/QObject\": 'middle' may not use 'Qt'"),
    ("a library reaching the program", "top/Top.cpp", '#include "app/Main.h"\n',
     "top/Top.cpp:1: includes \"app/Main.h\": 'top' may not use 'app'"),
    ("a test reaching above its floor", "tests/middle/Middle_test.cpp", '#include "top/Top.h"\n',
     "tests/middle/Middle_test.cpp:1: includes \"top/Top.h\": 'tests/middle' may not use 'top'"),
    ("Qt in a test helper", "tests/support/Helper.h", '#include <QTest>\n',
     "tests/support/Helper.h:1: includes \"QTest\": 'tests' may not use 'Qt'"),
]

# (name, table text, what the complaint must say): tables the check refuses outright.
BROKEN_TABLES = [
    ("a floor naming one declared above it only later",
     "library base: middle\nlibrary middle:\n", "'base' names 'middle', which is not declared above it"),
    ("a floor not repeating what its floors use",
     "library base:\nlibrary middle: base\nlibrary top: middle\n", "'top' uses 'middle' but not what 'middle' uses: base"),
    ("a library using a program",
     "program app:\nlibrary base: app\n", "library 'base' may not use program 'app'"),
    ("a line the check cannot read", "library base\n", "expected 'library|program <folder>: <folders>'"),
]


def run_check(root):
    return subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True, text=True)


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.fresh_tree()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def fresh_tree(self):
        """A new copy of the fixture tree in self.root."""
        self.root = os.path.join(tempfile.mkdtemp(dir=self.tmp), "tree")
        shutil.copytree(FIXTURE, self.root)

    def write(self, relative, text):
        with open(os.path.join(self.root, relative), "w", encoding="utf-8") as f:
            f.write(text)

    def test_the_committed_fixture_tree_passes(self):
        result = run_check(self.root)
        self.assertEqual((result.returncode, result.stdout), (0, ""), result.stderr)

    def test_every_include_that_crosses_the_table_fails_the_check(self):
        for name, relative, text, expected in BROKEN_INCLUDES:
            with self.subTest(name):
                self.fresh_tree()
                self.write(relative, text)
                result = run_check(self.root)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertEqual(result.stdout.splitlines(), [expected])

    def test_the_program_may_use_qt_and_every_floor(self):
        self.write("app/Other.cpp", '#include <QtGui/QImage>\n#include "top/Top.h"\n#include "base/Base.h"\n')
        result = run_check(self.root)
        self.assertEqual((result.returncode, result.stdout), (0, ""), result.stderr)

    def test_a_broken_table_is_refused_before_any_file_is_read(self):
        for name, table, expected in BROKEN_TABLES:
            with self.subTest(name):
                self.write("cmake/layers.txt", table)
                result = run_check(self.root)
                self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
                self.assertIn(expected, result.stderr)


if __name__ == "__main__":
    CHECKER, FIXTURE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
