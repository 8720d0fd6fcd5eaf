"""Reads the origin file written beside an export with Python's own JSON reader and prints
its facts, one a line, for the export tests:

    /usr/bin/python3 read_origin.py EXPORT.origin.json

    file <name>
    crs <EPSG:code or None>
    epsg <code or None>
    zone <zone or None> <hemisphere>
    units <units>
    origin <easting> <northing> <elevation>
    absolute <the recovery rule's words>
"""
import json
import sys

with open(sys.argv[1], encoding="utf-8") as f:
    d = json.load(f)
print("file", d["file"])
print("crs", d["crs"])
print("epsg", d["epsg"])
print("zone", d["utm_zone"], d["hemisphere"])
print("units", d["units"])
o = d["origin"]
print("origin", repr(float(o["easting"])), repr(float(o["northing"])), repr(float(o["elevation"])))
print("absolute", d["absolute"])
