#!/bin/sh
# Stands in for the model in the editor's tests: records its working folder
# and arguments, then writes the output folder's schedule as the model does.
mkdir -p Output || exit 1
{
  pwd
  for argument in "$@"; do printf '[%s]\n' "$argument"; done
} > Output/arguments.txt
printf 'schedule of %s\n' "$1" > Output/schedule.txt
