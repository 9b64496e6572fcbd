#!/bin/sh
# Stands in for the model in the editor's tests: records its working folder
# and arguments, then writes the output folder's schedule as the model does,
# once the test has created "schedule.go" beside it (at most 30 s later).
mkdir -p Output || exit 1
{
  pwd
  for argument in "$@"; do printf '[%s]\n' "$argument"; done
} > Output/arguments.txt
waited=0
while [ ! -e schedule.go ] && [ "$waited" -lt 3000 ]; do
  sleep 0.01
  waited=$((waited + 1))
done
printf 'schedule of %s\n' "$1" > Output/schedule.txt
