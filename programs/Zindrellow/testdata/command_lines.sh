#!/bin/sh
# The run controller's command line as its users meet it, on a suite made in
# a folder of its own: bad command lines and inputs are refused before
# anything is written; with --screenshot (and a display) it runs a scenario
# with the stand-in model and saves the window.
#   command_lines.sh <Zindrellow> <stand-in model> <work folder> [screenshot.png]
set -u
program=$1 model=$2 work=$3 shot=${4:-}
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

rm -rf "$work"
mkdir -p "$work/suite/Verdano/tools" "$work/project" "$work/share"
# The program two levels below the suite, whose model folder holds the model.
cp "$program" "$work/suite/Verdano/tools/Zindrellow"
ln -s "$model" "$work/suite/Verdano/verdano_5"
export XDG_DATA_HOME="$work/share" ZINDRELLOW_MODEL_LOG="$work/model.log"
run() { "$work/suite/Verdano/tools/Zindrellow" "$@" >"$work/out" 2>"$work/err"; }

run; status=$?
[ $status -eq 1 ] || fail "no argument: status $status"
grep -q "no scenario file" "$work/err" || fail "no argument: $(cat "$work/err")"

run scenario "$work/project/farm.Verdano_project"; status=$?
[ $status -eq 1 ] || fail "no scenario argument: status $status"

run "$work/project/none.vdn"; status=$?
[ $status -eq 1 ] || fail "missing scenario: status $status"
grep -q "none.vdn: the scenario file does not exist" "$work/err" || fail "missing scenario: $(cat "$work/err")"
[ ! -e "$work/project/none" ] || fail "missing scenario: a folder was made"

printf '\000\001\002\003binary' > "$work/project/junk.vdn"
run "$work/project/junk.vdn"; status=$?
[ $status -eq 1 ] || fail "junk scenario: status $status"
grep -q "junk.vdn: the file cannot be read as a scenario" "$work/err" || fail "junk scenario: $(cat "$work/err")"
[ ! -e "$work/project/junk" ] || fail "junk scenario: a folder was made"
# Prose named .vdn is no scenario, though a parameter-file reader takes any text.
printf 'Dear farmer,\nthis is a letter.\n' > "$work/project/letter.vdn"
run "$work/project/letter.vdn"; status=$?
[ $status -eq 1 ] || fail "prose scenario: status $status"
grep -q "letter.vdn: the file cannot be read as a scenario (parameter) file: it has no \[section\] lines" "$work/err" ||
  fail "prose scenario: $(cat "$work/err")"
[ ! -e "$work/project/letter" ] || fail "prose scenario: a folder was made"
# A file the scenario inherits that cannot be read: one message naming it.
printf '[inherit]\n0=nosuch.vdn\n[scenario]\ndescription=M\n[crop_production_function]\nwater=true\nwater_percents=2\n' \
  > "$work/project/m.vdn"
run "$work/project/m.vdn"; status=$?
[ $status -eq 1 ] || fail "missing inherited file: status $status"
[ "$(grep -c . "$work/err")" -eq 1 ] &&
  grep -qF "Zindrellow: $work/project/m.vdn: the file it inherits, nosuch.vdn ($work/project/nosuch.vdn), does not exist: nothing is run" "$work/err" ||
  fail "missing inherited file: $(cat "$work/err")"
[ ! -e "$work/project/m" ] || fail "missing inherited file: a folder was made"
[ ! -e "$work/model.log" ] || fail "a model was run"

if [ -n "$shot" ]; then
  printf '[scenario]\ndescription=Maize\n[parameter_filenames]\nfixed_management=maize.mgs\n' > "$work/project/maize.vdn"
  printf '[crop_production_function]\nwater=true\nwater_percents=7ff\n' >> "$work/project/maize.vdn"
  mkdir -p "$(dirname "$shot")"
  rm -f "$shot"
  # The last scenario argument is the one run.
  run --screenshot "$shot" "$work/project/junk.vdn" "$work/project/maize.vdn"; status=$?
  [ $status -eq 0 ] || fail "run: status $status: $(cat "$work/err")"
  [ -s "$shot" ] || fail "run: no screenshot $shot"
  runs=$(wc -l < "$work/model.log")
  [ "$runs" -eq 12 ] || fail "run: $runs model runs"
  [ -f "$work/project/maize/CPF/water/100.vdn" ] || fail "run: no variant 100.vdn"
fi
[ $failures -eq 0 ] && echo "all command lines behaved"
exit $failures
