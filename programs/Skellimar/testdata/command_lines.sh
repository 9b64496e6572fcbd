#!/bin/sh
# The viewer without exactly one database, or on a database that does not
# exist: a usage line or the message naming the path on stderr, status 1,
# and nothing created.
set -u
program=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/folder.ZEB"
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
[ ! -e "$folder/missing.ZEB" ] || { echo "missing.ZEB was created" >&2; failed=1; }
[ ! -e "$folder/a.ZEB" ] || { echo "a.ZEB was created" >&2; failed=1; }
exit "$failed"
