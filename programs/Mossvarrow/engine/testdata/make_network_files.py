"""Writes a network station catalogue and a daily export with Python's csv
module. Usage: make_network_files.py <catalogue> <export> <JSON list of
export rows>; the catalogue holds three stations with 1-, 2- and
6-character unit identifiers."""
import csv
import json
import sys

CATALOGUE = [["UNIT_ID", "STATION_NAME", "COUNTY", "STATION_LATDEG", "STATION_LNGDEG", "STATION_ELEVATION",
              "STATION_DESCRIPTION", "STATION_LOCATION"],
             ["7", "Seven Oaks", "Alder", "44.5", "98.25", "1000", "", "north field"],
             ["74", "Seventy Four", "Birch", "45.0", "99.0", "2000", "a, b", "west"],
             ["310112", "Broken Sensor", "", "46.0", "100.0", "3000", "", ""]]


def main():
    with open(sys.argv[1], "w", newline="") as f:
        csv.writer(f, quoting=csv.QUOTE_MINIMAL, lineterminator="\r\n").writerows(
            [[c.replace(",", ";") for c in row] for row in CATALOGUE])
    with open(sys.argv[2], "w", newline="") as f:
        csv.writer(f, lineterminator="\r\n").writerows(json.loads(sys.argv[3]))


if __name__ == "__main__":
    main()
