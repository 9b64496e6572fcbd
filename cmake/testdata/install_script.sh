#!/bin/sh
# install_script.sh <source tree> <work folder>: scripts/install over a small
# build of its own (a few programs, a data file, a link and the two templates
# laid out as the suite's install rules lay them out), into suite folders that
# hold what a user may leave there. Every place is checked before anything is
# written: a FIFO, a device or a folder where a program goes, a file where a
# folder goes, a settings file that is no file and a master folder that is
# no folder are named and nothing is installed; an install never hangs.
# shellcheck disable=SC2317 # the steps that set a case up are called by name
set -eu
source_tree=$1
work=$2
rm -rf "$work"
mkdir -p "$work/project/skeleton/Scenarios" "$work/project/example/Scenarios/example"
cd "$work/project"
printf '#!/bin/sh\necho one\n' >program
chmod +x program
printf 'format\n' >format.tdf
printf '[project]\n' >skeleton/.VD_project
printf '[project]\n' >example/.VD_project
printf '[scenario]\n' >example/Scenarios/example/.Verdano_scenario
cat >CMakeLists.txt <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(install_script_test NONE)
install(PROGRAMS program DESTINATION Verdano RENAME Ambrovel)
install(PROGRAMS program DESTINATION Verdano RENAME Kestrane)
install(PROGRAMS program DESTINATION ZEB RENAME Nestrival)
install(FILES format.tdf DESTINATION ZEB/convert/formats)
install(CODE [[
  set(link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/common/weather/Glimmerholt")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/common/weather")
  file(REMOVE "${link}")
  file(CREATE_LINK ../../ZEB/Nestrival "${link}" SYMBOLIC)
]])
install(DIRECTORY skeleton example DESTINATION common/projects)
EOF
cmake -S . -B "$work/build" >/dev/null
cd "$work"

status=0
problem() {
  echo "$case: $*"
  status=1
}

# run <suite folder>: scripts/install with a home of its own, in another
# working folder (as the user the words in $as name, when set); its exit
# status in $code, its error text in $work/errors.
as=""
run() {
  mkdir -p "$work/elsewhere"
  code=0
  # shellcheck disable=SC2086 # $as holds words
  (cd "$work/elsewhere" && HOME="$work/home" XDG_DATA_HOME="$work/home/data" BUILD_DIR="$work/build" \
    timeout 60 $as "$source_tree/scripts/install" "$1") >"$work/output" 2>"$work/errors" || code=$?
}

# refused <suite> <text>: the install ended with 1 and named the place.
refused() {
  if [ "$code" != 1 ]; then
    problem "exit status $code, not 1 (124: it hung)"
  elif ! grep -qF "$2" "$work/errors"; then
    problem "the message does not say \"$2\": $(cat "$work/errors")"
  fi
  if grep -q '^installed:' "$work/output"; then problem "it says installed"; fi
}

fresh() {
  case=$1
  rm -rf "${work:?}/home" "${work:?}/suite"
  mkdir -p "$work/home"
}

fresh "a first install and a second one over it"
run "$work/suite"
[ "$code" = 0 ] || problem "exit status $code: $(cat "$work/errors")"
for file in Verdano/Ambrovel Verdano/Kestrane ZEB/Nestrival ZEB/convert/formats/format.tdf; do
  [ -f "$work/suite/$file" ] || problem "$file is not installed"
done
[ "$(readlink "$work/suite/common/weather/Glimmerholt")" = ../../ZEB/Nestrival ] || problem "the link is not installed"
[ -f "$work/home/Simulation/Projects/skeleton/.VD_project" ] || problem "the template skeleton is not copied"
# A file shared through a hard link with another copy (an older release) is
# replaced, never written through.
ln "$work/suite/Verdano/Ambrovel" "$work/older_release_Ambrovel"
printf '#!/bin/sh\necho two\n' >"$work/project/program"
run "$work/suite"
[ "$code" = 0 ] || problem "again: exit status $code: $(cat "$work/errors")"
grep -q two "$work/suite/Verdano/Ambrovel" || problem "again: the program is not replaced"
grep -q one "$work/older_release_Ambrovel" || problem "again: the program was written through its hard link"
[ -x "$work/suite/Verdano/Ambrovel" ] || problem "again: the program cannot be run"

# refused_place <what> <make> <text>: in an empty suite folder that holds
# only what the function <make> puts there, the install names the place and installs
# nothing; what stood there is left.
refused_place() {
  fresh "$1"
  mkdir -p "$work/suite/Verdano" "$work/suite/ZEB"
  "$2"
  before=$(cd "$work/suite" && find . | sort)
  run "$work/suite"
  refused "$work/suite" "$3"
  after=$(cd "$work/suite" && find . | sort)
  [ "$before" = "$after" ] || problem "the suite folder changed: $after"
  [ ! -e "$work/home/Simulation" ] || problem "the master simulation folder was made"
}
fifo_at_program() { mkfifo "$work/suite/Verdano/Ambrovel"; }
folder_at_program() { mkdir "$work/suite/Verdano/Ambrovel"; }
link_at_program() { ln -s /dev/null "$work/suite/Verdano/Kestrane"; }
file_at_folder() { echo notes >"$work/suite/ZEB/convert"; }
file_at_link() {
  mkdir -p "$work/suite/common/weather"
  : >"$work/suite/common/weather/Glimmerholt"
}
refused_place "a FIFO where a program goes" fifo_at_program "$work/suite/Verdano/Ambrovel is a FIFO, not a regular file"
refused_place "a folder where a program goes" folder_at_program \
  "$work/suite/Verdano/Ambrovel is a folder, not a regular file"
refused_place "a link where a program goes" link_at_program \
  "$work/suite/Verdano/Kestrane is a symbolic link, not a regular file"
refused_place "a file where a folder goes" file_at_folder "$work/suite/ZEB/convert is a regular file, not a folder"
refused_place "a file where the link goes" file_at_link \
  "$work/suite/common/weather/Glimmerholt is a regular file, not a symbolic link"

# Places of the master simulation folder and the settings file: refused
# before the suite folder is made.
refused_master() {
  fresh "$1"
  mkdir -p "$work/home/data/VD_suite"
  "$2"
  run "$work/suite"
  refused "$work/suite" "$3"
  [ ! -e "$work/suite" ] || problem "the suite folder was made"
}
fifo_as_settings() { mkfifo "$work/home/data/VD_suite/VD_suite.ini"; }
file_as_master() { echo notes >"$work/home/Simulation"; }
file_as_template() {
  mkdir -p "$work/home/Simulation/Projects"
  : >"$work/home/Simulation/Projects/example"
}
refused_master "a settings file that is a FIFO" fifo_as_settings \
  "the settings file $work/home/data/VD_suite/VD_suite.ini is a FIFO, not a regular file"
refused_master "a master simulation folder that is a file" file_as_master \
  "$work/home/Simulation is a regular file, not a folder"
refused_master "a template's place that is a file" file_as_template \
  "$work/home/Simulation/Projects/example is a regular file, not a folder"

fresh "a relative master simulation folder"
mkdir -p "$work/home/data/VD_suite"
printf '[VD_suite]\nmaster_simulation_directory=Sim\n' >"$work/home/data/VD_suite/VD_suite.ini"
run "$work/suite"
[ "$code" = 0 ] || problem "exit status $code: $(cat "$work/errors")"
[ -d "$work/home/data/VD_suite/Sim/Projects/skeleton" ] || problem "the templates are not in the settings file's folder"
[ ! -e "$work/elsewhere/Sim" ] || problem "the master folder was taken from the working folder"

# A folder of the suite that the user may not write: named, and nothing of
# the suite is replaced (each entry keeps its inode), also what comes before
# it in the install's order. The superuser writes anywhere: the case runs as
# the user nobody then.
fresh "a suite folder that cannot be written"
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$work"
  as="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi
LC_ALL=C
export LC_ALL
run "$work/suite"
[ "$code" = 0 ] || problem "exit status $code: $(cat "$work/errors")"
printf '#!/bin/sh\necho three\n' >"$work/project/program"
before=$(cd "$work/suite" && find . -printf '%i %p\n' | sort)
chmod -R a-w "$work/suite/common"
run "$work/suite"
refused "$work/suite" "$work/suite/common/weather cannot be written into: Permission denied"
after=$(cd "$work/suite" && find . -printf '%i %p\n' | sort)
[ "$before" = "$after" ] || problem "the suite changed: $after"
grep -q two "$work/suite/Verdano/Ambrovel" || problem "a program was replaced"
chmod -R u+w "$work/suite"
as=""

[ "$status" = 0 ] && rm -rf "$work"
exit "$status"
