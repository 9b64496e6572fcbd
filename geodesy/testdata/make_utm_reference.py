#!/usr/bin/python3
"""Writes utm_reference.tsv: UTM coordinates of sample points computed by
outside tools (GeoConvert of geographiclib-tools for WGS-84 and the zones,
proj of proj-bin for the other ellipsoids).

Run: /usr/bin/python3 make_utm_reference.py > utm_reference.tsv
Needs: apt-get install geographiclib-tools proj-bin
"""
import struct
import subprocess

# (ellipsoid index, latitude, longitude); the ellipsoid parameters are those
# of the table the conversions use (equatorial radius, eccentricity squared).
ELLIPSOIDS = {
    1: (6377563, 0.00667054),
    2: (6378160, 0.006694542),
    3: (6377397, 0.006674372),
    5: (6378206, 0.006768658),
    6: (6378249, 0.006803511),
    7: (6377276, 0.006637847),
    11: (6378137, 0.00669438),
    14: (6378388, 0.00672267),
    15: (6378245, 0.006693422),
    22: (6378135, 0.006694318),
    23: (6378137, 0.00669438),
}

POINTS = [
    (23, -33.9, 18.4),
    (23, 50.0, -130.0),
    (23, 60.0, 5.0),
    (23, 57.0, 2.9),
    (23, 56.5, 4.0),
    (23, 75.0, 10.0),
    (23, 75.0, 40.0),
    (23, 78.22, 15.65),
    (23, 83.5, -30.0),
    (23, 71.9, 25.8),
    (23, 52.52, 13.405),
    (23, -45.87, 170.5),
    (23, 40.7128, -74.006),
    (23, -22.9, -43.2),
    (23, 64.1, -21.9),
    (23, 35.68, 139.69),
    (23, 1.35, 103.82),
    (23, -0.5, 36.8),
    (23, -79.5, 166.7),
    (23, 0.0, 0.0),
    (23, 0.0, 2.999),
    (23, 10.0, -177.5),
    (23, -60.0, -68.0),
    (1, 51.5, -0.12),
    (2, -33.87, 151.2),
    (3, 48.0, 11.0),
    (5, 38.0, -100.0),
    (6, -1.3, 36.8),
    (7, 28.6, 77.2),
    (11, 45.0, -75.0),
    (14, 45.0, 7.0),
    (14, -34.6, -58.4),
    (15, 55.75, 37.6),
    (22, 21.3, -157.8),
]


def float32(x):
    """The value as the conversions see it: rounded to 32-bit float."""
    return struct.unpack('<f', struct.pack('<f', x))[0]


def run(command, text):
    return subprocess.run(command, input=text, capture_output=True, text=True, check=True).stdout.split()


def main():
    print('# ellipsoid\tlatitude\tlongitude\tzone\teasting\tnorthing')
    for ellipsoid, lat, lon in POINTS:
        lat, lon = float32(lat), float32(lon)
        point = '%.17g %.17g\n' % (lat, lon)
        mgrs = run(['GeoConvert', '-m', '-p', '-5'], point)[0]
        zone_digits = mgrs[:2] if mgrs[1].isdigit() else mgrs[:1]
        band = mgrs[len(zone_digits)]
        zone_number, easting, northing = run(['GeoConvert', '-u', '-p', '4'], point)
        if ellipsoid != 23:
            a, es = ELLIPSOIDS[ellipsoid]
            south = ['+south'] if lat < 0 else []
            easting, northing = run(['proj', '+proj=utm', '+zone=%s' % zone_digits, *south, '+a=%r' % a,
                                     '+es=%r' % es, '-f', '%.4f'], '%.17g %.17g\n' % (lon, lat))
        print('%d\t%.9g\t%.9g\t%d%s\t%s\t%s' % (ellipsoid, lat, lon, int(zone_digits), band, easting, northing))


main()
