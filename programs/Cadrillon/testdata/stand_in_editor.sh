#!/bin/sh
# Stands in for the crop and management editors: records its arguments, one
# a line, in the file named by STAND_IN_RECORD.
for argument in "$@"; do printf '%s\n' "$argument"; done >> "$STAND_IN_RECORD"
