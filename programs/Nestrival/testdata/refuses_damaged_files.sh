#!/bin/sh
# The editor run on files that are no weather database: each is named on
# stderr, the exit status is 1 and the file is left as it was.
set -u
program=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
printf 'not a database\n' > "$folder/text.ZEB"
: > "$folder/empty.ZEB"
mkdir "$folder/folder.ZEB"
failed=0
for file in "$folder/text.ZEB" "$folder/empty.ZEB" "$folder/folder.ZEB" "$folder/missing.ZEB"; do
  before=$(cksum < "$file" 2>/dev/null || echo none)
  QT_QPA_PLATFORM=offscreen "$program" "$file" 2> "$folder/errors"
  status=$?
  after=$(cksum < "$file" 2>/dev/null || echo none)
  if [ "$status" -ne 1 ] || ! grep -qF "$file" "$folder/errors" || [ "$before" != "$after" ]; then
    echo "$file: status $status, stderr:" >&2
    cat "$folder/errors" >&2
    failed=1
  fi
done
[ ! -e "$folder/missing.ZEB" ] || { echo "missing.ZEB was created" >&2; failed=1; }
exit "$failed"
