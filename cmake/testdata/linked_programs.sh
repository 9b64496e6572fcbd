#!/bin/sh
# linked_programs.sh <installed suite> <work folder>: a program started through
# a symbolic link finds the suite of the link's folder when that is a suite,
# else the suite of its target; started by name, the PATH entry where it was
# found counts as its place. The generator shows which suite it found: its
# run scripts name that suite's model.
set -eu
suite=$1
work=$2
rm -rf "$work"
mkdir -p "$work/layout/Verdano" "$work/bin" "$work/project/Database/Soil" "$work/project/Scenarios/study/template"
printf '#!/bin/sh\n' >"$work/layout/Verdano/Verdano_5"
chmod +x "$work/layout/Verdano/Verdano_5"
ln -s "$suite/Verdano/generator" "$work/layout/Verdano/generator"
ln -s "$suite/Verdano/generator" "$work/bin/generator"
printf '[soil]\nname=s1\n' >"$work/project/Database/Soil/s1.VD_soil"
printf '[scenario]\n' >"$work/project/Scenarios/study/template/.Verdano_scenario"
printf 'Soil\n' >"$work/project/Scenarios/study/levels.seclusion"
status=0
# expect <how started> <model the scripts name> <generator command...>
expect() {
  how=$1
  model=$2
  shift 2
  rm -rf "$work/project/Scenarios/study/out"
  (cd "$work/project/Scenarios/study" && "$@" --target=out --template=template --recognition=levels.seclusion) \
    >"$work/log" 2>&1 || { echo "$how: the generator failed:"; cat "$work/log"; status=1; return; }
  found=$(sed -n 's/^model=//p' "$work/project/Scenarios/study/out/run_V5.sh")
  if [ "$found" != "'$model'" ]; then
    echo "$how: the scripts run $found, not '$model'"
    status=1
  fi
}
expect "a link inside a layout, by path" "$work/layout/Verdano/Verdano_5" "$work/layout/Verdano/generator"
expect "a link inside a layout, by name on PATH" "$work/layout/Verdano/Verdano_5" \
  env PATH="$work/layout/Verdano:$PATH" generator
expect "a link outside any layout" "$suite/Verdano/Verdano_5" "$work/bin/generator"
expect "the installed program" "$suite/Verdano/Verdano_5" "$suite/Verdano/generator"
exit $status
