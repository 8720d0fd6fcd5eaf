#!/usr/bin/python3
"""Keeps the message-table translations in step with the English table.

Reads the English texts of core/MessageTable.cpp and rewrites every
app/translations/messages_<language>.ts (Qt Linguist files, context "MessageTable", the
English text as source): translations of texts still in the table are kept, texts new to the
table are added as unfinished (translate them, e.g. with Qt Linguist, before committing; the
application tests fail on unfinished entries), texts that left the table are dropped.

    /usr/bin/python3 scripts/sync-message-translations.py [--check]

--check changes nothing and exits with 1 when a file is not in step.
"""
import pathlib
import re
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "core" / "MessageTable.cpp"
FOLDER = ROOT / "app" / "translations"

ENTRY = re.compile(r'TMessageEntry\{(\d+),\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\}')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def unescape(literal):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(0)), literal)


def read_table():
    """The English table as a list of (number, text), in the table's order."""
    entries = []
    for number, literals in ENTRY.findall(TABLE.read_text(encoding="utf-8")):
        entries.append((int(number), "".join(unescape(s) for s in LITERAL.findall(literals))))
    if not entries:
        sys.exit(f"no messages found in {TABLE}")
    return entries


def read_translations(path):
    """Language code and {source: (translation, finished)} of a .ts file."""
    root = ET.parse(path).getroot()
    found = {}
    for context in root.iter("context"):
        if context.findtext("name") != "MessageTable":
            continue
        for message in context.iter("message"):
            translation = message.find("translation")
            text = (translation.text or "") if translation is not None else ""
            finished = translation is not None and translation.get("type") is None and text != ""
            found[message.findtext("source") or ""] = (text, finished)
    return root.get("language"), found


def render(language, entries, translations):
    lines = [
        '<?xml version="1.0" encoding="utf-8"?>',
        "<!DOCTYPE TS>",
        f'<TS version="2.1" language="{language}" sourcelanguage="en_GB">',
        "<context>",
        "    <name>MessageTable</name>",
    ]
    for number, source in entries:
        text, finished = translations.get(source, ("", False))
        kind = "" if finished else ' type="unfinished"'
        lines += [
            "    <message>",
            f"        <source>{escape(source)}</source>",
            f"        <extracomment>Message {number}</extracomment>",
            f"        <translation{kind}>{escape(text)}</translation>",
            "    </message>",
        ]
    lines += ["</context>", "</TS>", ""]
    return "\n".join(lines)


def main():
    check = "--check" in sys.argv[1:]
    entries = read_table()
    sources = {source for _, source in entries}
    stale = False
    for path in sorted(FOLDER.glob("messages_*.ts")):
        language, translations = read_translations(path)
        text = render(language, entries, translations)
        added = [s for s in sources if s not in translations]
        dropped = [s for s in translations if s not in sources]
        if text == path.read_text(encoding="utf-8"):
            continue
        stale = True
        print(f"{path.relative_to(ROOT)}: {len(added)} new (unfinished), {len(dropped)} dropped")
        if not check:
            path.write_text(text, encoding="utf-8")
    return 1 if check and stale else 0


if __name__ == "__main__":
    sys.exit(main())
