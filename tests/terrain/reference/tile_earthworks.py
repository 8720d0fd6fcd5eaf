#!/usr/bin/python3
"""Earthworks on the SRTM3 tile N44W072 within a survey zone, computed on the DEM grid itself.

An independent check of the TIN computations: GDAL reads the tile, OSR projects the samples to
UTM zone 19N, every grid cell is split into n x n sub-cells whose heights come from bilinear
interpolation of the cell's four samples, and a sub-cell counts when its centre lies in the
zone. Prints the plan area, the mean height and the cut and fill against the given planes.

    tile_earthworks.py tests/fixtures/srtm/N44W072.hgt 410 430
"""
import sys

import numpy as np
from osgeo import gdal, osr

# The zone, longitude and latitude (WGS84), drawn inside rows 300..420, columns 400..550.
ZONE_LONLAT = [(-71.65, 44.735), (-71.58, 44.74), (-71.555, 44.70), (-71.60, 44.665), (-71.655, 44.685)]
ROW0, COL0, ROWS, COLS = 300, 400, 121, 151
SUB = 6


def inside(px, py, poly):
    """Even-odd test of the points (px, py) against the closed polygon."""
    res = np.zeros(px.shape, dtype=bool)
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        crosses = (y1 > py) != (y2 > py)
        with np.errstate(divide="ignore", invalid="ignore"):
            xc = x1 + (py - y1) * (x2 - x1) / (y2 - y1)
        res ^= crosses & (px < xc)
    return res


def main():
    path = sys.argv[1]
    heights = [float(h) for h in sys.argv[2:]]
    ds = gdal.Open(path)
    z = ds.GetRasterBand(1).ReadAsArray(COL0, ROW0, COLS, ROWS).astype(np.float64)
    wgs = osr.SpatialReference()
    wgs.ImportFromEPSG(4326)
    wgs.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    utm = osr.SpatialReference()
    utm.ImportFromEPSG(32619)
    utm.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    tr = osr.CoordinateTransformation(wgs, utm)

    rows, cols = np.mgrid[0:ROWS, 0:COLS]
    lon = -72.0 + (COL0 + cols) / 1200.0
    lat = 45.0 - (ROW0 + rows) / 1200.0
    pts = np.array(tr.TransformPoints(np.column_stack([lon.ravel(), lat.ravel()]).tolist()))
    ex = pts[:, 0].reshape(ROWS, COLS)
    ny = pts[:, 1].reshape(ROWS, COLS)
    zone = [tuple(tr.TransformPoint(lo, la)[:2]) for lo, la in ZONE_LONLAT]

    area = 0.0
    zsum = 0.0
    cut = {h: 0.0 for h in heights}
    fill = {h: 0.0 for h in heights}
    f = (np.arange(SUB) + 0.5) / SUB
    for a in f:
        for b in f:
            # bilinear weights of the sub-cell centre within every cell
            w00, w01, w10, w11 = (1 - a) * (1 - b), (1 - a) * b, a * (1 - b), a * b

            def lerp(g):
                return w00 * g[:-1, :-1] + w01 * g[:-1, 1:] + w10 * g[1:, :-1] + w11 * g[1:, 1:]

            cx, cy, cz = lerp(ex), lerp(ny), lerp(z)
            # plan area of the cell's sub-cell: the cell's quadrilateral area / SUB²
            quad = 0.5 * np.abs((ex[1:, 1:] - ex[:-1, :-1]) * (ny[1:, :-1] - ny[:-1, 1:]) -
                                (ex[1:, :-1] - ex[:-1, 1:]) * (ny[1:, 1:] - ny[:-1, :-1]))
            sub = quad / (SUB * SUB)
            m = inside(cx, cy, zone)
            area += sub[m].sum()
            zsum += (sub * cz)[m].sum()
            for h in heights:
                d = cz[m] - h
                cut[h] += (sub[m] * np.clip(d, 0, None)).sum()
                fill[h] += (sub[m] * np.clip(-d, 0, None)).sum()
    print(f"area {area:.1f} mean {zsum / area:.3f}")
    for h in heights:
        print(f"h {h:.1f} cut {cut[h]:.1f} fill {fill[h]:.1f}")


if __name__ == "__main__":
    main()
