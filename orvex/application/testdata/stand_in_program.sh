#!/bin/sh
# Stands in for a suite program in the tests: appends one line per run to
# the file named by STAND_IN_LOG: its name, then each argument in brackets,
# and "end" once it has waited STAND_IN_DELAY seconds (none by default).
# With STAND_IN_SHOW_FOLDER set, "in [<working folder>]" follows the name.
line="$(basename "$0")"
[ -n "$STAND_IN_SHOW_FOLDER" ] && line="$line in [$PWD]"
for argument in "$@"; do line="$line [$argument]"; done
[ -n "$STAND_IN_DELAY" ] && sleep "$STAND_IN_DELAY"
printf '%s end\n' "$line" >> "${STAND_IN_LOG:-/dev/null}"
