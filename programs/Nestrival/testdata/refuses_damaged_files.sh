#!/bin/sh
# The editor run on files that are no weather database, and on new names it
# cannot make (in a missing folder, a link to nothing): each is named on
# stderr, the exit status is 1 and the file is left as it was.
set -u
program=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
printf 'not a database\n' > "$folder/text.ZEB"
: > "$folder/empty.ZEB"
mkdir "$folder/folder.ZEB"
ln -s "$folder/nothing.ZEB" "$folder/dangling.ZEB"
failed=0
for file in "$folder/text.ZEB" "$folder/empty.ZEB" "$folder/folder.ZEB" "$folder/no_folder/missing.ZEB" \
  "$folder/dangling.ZEB"; do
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
[ ! -e "$folder/no_folder" ] || { echo "no_folder was created" >&2; failed=1; }
[ ! -e "$folder/nothing.ZEB" ] || { echo "nothing.ZEB was created through the link" >&2; failed=1; }
exit "$failed"
