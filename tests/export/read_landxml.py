"""Reads a LandXML file with Python's own XML parser (xml.etree) and prints what it found, one
fact per line, for the export tests to compare with the survey they exported.

    /usr/bin/python3 read_landxml.py FILE.xml

    root <namespace> <tag>                 the root element
    attr <name> <value>                    the root's version, date and time attributes
    units <element> <linear> <area> <volume>
    crs <attribute> <value>                every attribute of CoordinateSystem
    application <name>
    surface <name> <surfType>              every surface with its definition's type
    points <n> <distinct ids>              P elements of the first surface, distinct ids
    faces <n> <dangling> <malformed>       F elements, corner ids naming no point, F without three ids
    p <id> <northing> <easting> <elevation>    the first, the middle and the last point
    f <index> <id> <id> <id>               the first and the last face
    contours <n>                           Contour elements
    contour <elev> <points> <northing> <easting>   the first three contours: elevation, point count, first point
    levels <elev> ...                      the distinct contour elevations, sorted
    structure <ok|message>                 element order under Surface and Definition as LandXML 1.2 has it
"""
import sys
import xml.etree.ElementTree as ET

NS = "http://www.landxml.org/schema/LandXML-1.2"


def q(tag):
    return "{%s}%s" % (NS, tag)


root = ET.parse(sys.argv[1]).getroot()
ns, tag = root.tag[1:].split("}") if root.tag.startswith("{") else ("-", root.tag)
print("root", ns, tag)
for name in ("version", "date", "time"):
    print("attr", name, root.get(name, "-"))
for units in root.findall(q("Units")):
    for u in units:
        print("units", u.tag.split("}")[1], u.get("linearUnit"), u.get("areaUnit"), u.get("volumeUnit"))
for crs in root.findall(q("CoordinateSystem")):
    for k, v in sorted(crs.attrib.items()):
        print("crs", k, v.replace(" ", "_"))
for app in root.findall(q("Application")):
    print("application", app.get("name"))

problems = []
surfaces = root.findall(q("Surfaces") + "/" + q("Surface"))
for surface in surfaces:
    definition = surface.find(q("Definition"))
    print("surface", surface.get("name"), definition.get("surfType") if definition is not None else "-")
    order = [c.tag.split("}")[1] for c in surface]
    if order not in (["Definition"], ["SourceData", "Definition"]):
        problems.append("Surface holds " + ",".join(order))
    if definition is not None and [c.tag.split("}")[1] for c in definition] != ["Pnts", "Faces"]:
        problems.append("Definition holds " + ",".join(c.tag for c in definition))

if surfaces:
    definition = surfaces[0].find(q("Definition"))
    pts = definition.findall(q("Pnts") + "/" + q("P"))
    ids = {}
    for p in pts:
        ids[p.get("id")] = [float(v) for v in p.text.split()]
    print("points", len(pts), len(ids))
    faces = definition.findall(q("Faces") + "/" + q("F"))
    dangling = malformed = 0
    for f in faces:
        corners = f.text.split()
        if len(corners) != 3:
            malformed += 1
        dangling += sum(1 for c in corners if c not in ids)
    print("faces", len(faces), dangling, malformed)
    for p in (pts[0], pts[len(pts) // 2], pts[-1]) if pts else ():
        print("p", p.get("id"), *p.text.split())
    for i in (0, len(faces) - 1) if faces else ():
        print("f", i + 1, *faces[i].text.split())
    contours = surfaces[0].findall(q("SourceData") + "/" + q("Contours") + "/" + q("Contour"))
    print("contours", len(contours))
    for c in contours[:3]:
        values = c.find(q("PntList2D")).text.split()
        print("contour", c.get("elev"), len(values) // 2, values[0], values[1])
    print("levels", *sorted({float(c.get("elev")) for c in contours}))
print("structure", "ok" if not problems else "; ".join(problems).replace(" ", "_"))
