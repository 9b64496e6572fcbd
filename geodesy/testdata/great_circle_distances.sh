#!/bin/sh
# Makes great_circle_distances.txt: inverse geodesic distances on a sphere of
# radius 6371 km by proj's geod (package proj-bin), for the test of
# haversine_distance_km. Columns: lat1 lon1 lat2 lon2 km.
set -e
cd "$(dirname "$0")"
points='0 0 1 0
0 0 0 1
46.73 -117.17 47.25 -116.75
47.25 -117.5 46.5 -116.75
-33.86 151.21 51.5 -0.13
40.7128 -74.006 34.0522 -118.2437
60 10 60 12
-89.5 0 89.5 180
0 0 0.5 179.5
10 20 10 20
-46.5 17.25 -46.49 17.26'
echo "$points" | geod +a=6371000 +b=6371000 -I -F '%.6f' +units=km |
  awk '{print $3}' > /tmp/geod_km.$$
echo "$points" | paste -d ' ' - /tmp/geod_km.$$ > great_circle_distances.txt
rm -f /tmp/geod_km.$$
