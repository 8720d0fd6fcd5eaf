#!/usr/bin/env python3
"""Checks every include of the source tree against the layer table (cmake/layers.txt).

    check-layers.py [--root DIR] [--table FILE]

Prints one line per include that crosses the table (file:line, the folder, the header and the
folder it belongs to) and exits with 1 when there is any, with 2 when the table itself is
broken, with 0 otherwise.
"""

import argparse
import os
import re
import sys

QT = "Qt"
SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inc", ".ipp", ".c", ".cc", ".cpp", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
# Qt's module headers (<QWidget>, <QtCore/QString>, <QtTest>) and its lower-case ones (<qglobal.h>).
QT_HEADER = re.compile(r"^(Qt[A-Za-z]*(/|$)|Q[A-Z][A-Za-z0-9]*$|q[a-z]+\.h$)")
# Client folders whose subfolders mirror the table: tests/<folder>, bench/<folder>.
MIRROR_FOLDERS = ("tests", "bench")
# Helpers every test and benchmark may use besides the folder it exercises: the test support,
# and the local service on loopback with the real downloader that talks to it.
CLIENT_EXTRAS = {"tests", "localservice", "net"}
# Committed data, not code of the project (it holds deliberately broken trees).
SKIPPED = {os.path.join("tests", "fixtures")}


class TableError(Exception):
    pass


def read_table(path):
    """Returns the table as an ordered dict folder -> (kind, set of folders it may include)."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            head, sep, tail = line.partition(":")
            words = head.split()
            if not sep or len(words) != 2 or words[0] not in ("library", "program"):
                raise TableError(f"{path}:{number}: expected 'library|program <folder>: <folders>'")
            kind, name = words
            if name in table or name == QT:
                raise TableError(f"{path}:{number}: '{name}' is declared twice")
            allowed = set(tail.split())
            for used in sorted(allowed):
                if used == QT:
                    continue
                if used not in table:
                    raise TableError(f"{path}:{number}: '{name}' names '{used}', which is not declared above it")
                if kind == "library" and table[used][0] != "library":
                    raise TableError(f"{path}:{number}: library '{name}' may not use program '{used}'")
                missing = table[used][1] - allowed
                if missing:
                    raise TableError(f"{path}:{number}: '{name}' uses '{used}' but not what '{used}' uses: "
                                     + " ".join(sorted(missing)))
            table[name] = (kind, allowed)
    return table


def rules(table):
    """Yields (folder relative to the root, owner name, folders it may include)."""
    everything = {name for name in table} | {"tests"}
    for name, (_, allowed) in table.items():
        yield name, name, allowed | {name}
        for mirror in MIRROR_FOLDERS:
            yield os.path.join(mirror, name), f"{mirror}/{name}", allowed | {name} | CLIENT_EXTRAS
    for mirror in MIRROR_FOLDERS:
        # Shared helpers of the tests and benchmarks: any folder of the project, Qt excepted.
        yield mirror, mirror, everything


def source_files(root, folder, nested_rules):
    base = os.path.join(root, folder)
    for dirpath, dirnames, filenames in os.walk(base):
        rel_dir = os.path.relpath(dirpath, root)
        dirnames[:] = sorted(d for d in dirnames
                             if not d.startswith(".") and os.path.join(rel_dir, d) not in nested_rules
                             and os.path.join(rel_dir, d) not in SKIPPED)
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(rel_dir, name)


def target_folder(root, source, header, angled, table):
    """The folder a header belongs to, Qt, or None for a header outside the project."""
    if angled and QT_HEADER.match(header):
        return QT
    first = header.split("/", 1)[0]
    if first in table or first == "tests":
        return first
    if angled:
        return None
    # A quoted path relative to the including file's folder.
    resolved = os.path.normpath(os.path.join(os.path.dirname(source), header))
    if resolved.startswith(".."):
        return ".."
    if header.startswith(".") or os.path.exists(os.path.join(root, resolved)):
        return resolved.split(os.sep, 1)[0]
    return None


def check(root, table):
    """Returns the list of violations as printable lines."""
    all_rules = list(rules(table))
    nested = {folder for folder, _, _ in all_rules}
    problems = []
    for folder, owner, allowed in all_rules:
        if not os.path.isdir(os.path.join(root, folder)):
            continue
        for source in source_files(root, folder, nested - {folder}):
            with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    header = match.group(2)
                    target = target_folder(root, source, header, match.group(1) == "<", table)
                    if target is None or target in allowed:
                        continue
                    if target == "..":
                        why = "the path leaves the source tree"
                    else:
                        why = f"'{owner}' may not use '{target}'"
                    problems.append(f"{source}:{number}: includes \"{header}\": {why}")
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the source tree")
    parser.add_argument("--table", help="the layer table (default: ROOT/cmake/layers.txt)")
    args = parser.parse_args()
    table_path = args.table or os.path.join(args.root, "cmake", "layers.txt")
    try:
        table = read_table(table_path)
    except (OSError, TableError) as error:
        print(f"layer table: {error}", file=sys.stderr)
        return 2
    problems = check(args.root, table)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) cross the layer table {table_path}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
