"""Reads a profile drawing with ezdxf (Debian python3-ezdxf) and prints, one fact per line:
    audit <errors> <fixes>
    pline <n> x y z x y z          every polyline: vertex count, first and last vertex
    text x y <height> <text>       every text
Exit status 3 when the reader is missing.

    /usr/bin/python3 read_profile_dxf.py DRAWING.dxf
"""
import sys

try:
    import ezdxf
except ImportError as err:
    print("reader missing: %s (install python3-ezdxf)" % err, file=sys.stderr)
    sys.exit(3)

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("audit", len(auditor.errors), len(auditor.fixes))
for e in doc.modelspace():
    if e.dxftype() == "POLYLINE":
        vs = [v.dxf.location for v in e.vertices]
        print("pline", len(vs), *("%.3f" % c for c in vs[0]), *("%.3f" % c for c in vs[-1]))
    elif e.dxftype() == "TEXT":
        print("text", "%.3f" % e.dxf.insert[0], "%.3f" % e.dxf.insert[1], "%.3f" % e.dxf.height, e.dxf.text)
