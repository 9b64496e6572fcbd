#!/bin/sh
# The viewer without exactly one database, on a database that does not
# exist, or on one whose series it cannot chart: a usage line or the message
# naming the path and the cause on stderr, status 1, and nothing created.
set -u
program=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/folder.ZEB"
# Daily series stamped with date-times only, without variable definitions:
# nothing the viewer charts.
/usr/bin/python3 "$(dirname "$0")/../../../zeb/library/testdata/zeb_struct.py" steps "$folder/steps.ZEB" > /dev/null
failed=0
check() {
  expected=$1
  shift
  QT_QPA_PLATFORM=offscreen "$program" "$@" 2> "$folder/errors" < /dev/null
  status=$?
  if [ "$status" -ne 1 ] || ! grep -qF -- "$expected" "$folder/errors"; then
    echo "Skellimar $*: status $status, stderr:" >&2
    cat "$folder/errors" >&2
    failed=1
  fi
}
check "usage: Skellimar"
check "usage: Skellimar" "$folder/a.ZEB" "$folder/b.ZEB"
check "$folder/missing.ZEB" "$folder/missing.ZEB"
check "Unable to display graphics." "$folder/missing.ZEB"
check "$folder/folder.ZEB" "$folder/folder.ZEB"
# The message box names the cause, not a guess at it.
cr=$(printf '\r')
check "Unable to display graphics.$cr$cr$folder/missing.ZEB: No such file or directory" "$folder/missing.ZEB"
check "$folder/steps.ZEB: the database holds no definition of the variables the viewer charts" "$folder/steps.ZEB" --screenshot "$folder/steps.png"
# Precipitation of 2002 without its variable definition record: no chart.
/usr/bin/python3 -c "import sys; sys.path.insert(0, sys.argv[1]); import zeb_struct as z
open(sys.argv[2], 'wb').write(z.BOF + z.series(0x20, 2002, 0x1900, 0x85000001, 0x2043, [1.5] * 365))" \
  "$(dirname "$0")/../../../zeb/library/testdata" "$folder/undefined.ZEB"
check "$folder/undefined.ZEB: the database holds no definition of the variables the viewer charts" "$folder/undefined.ZEB" --screenshot "$folder/undefined.png"
[ ! -e "$folder/missing.ZEB" ] || { echo "missing.ZEB was created" >&2; failed=1; }
[ ! -e "$folder/a.ZEB" ] || { echo "a.ZEB was created" >&2; failed=1; }
exit "$failed"
