#!/bin/sh
# install_script.sh <source tree> <work folder>: scripts/install over a small
# build of its own (a few programs, a data file, a link and the two templates
# laid out as the suite's install rules lay them out), into suite folders that
# hold what a user may leave there. Every place is checked before anything is
# written: a FIFO, a device or a folder where a program goes, a file where a
# folder goes, a settings file that is no file and a master folder that is
# no folder are named and nothing is installed; an install never hangs. It
# stages outside the build and leaves no staging folder, so a user who may
# read the build but not write it installs the suite.
# shellcheck disable=SC2317 # the steps that set a case up are called by name
set -eu
source_tree=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# small_build <folder>: the small project in <folder>/project, configured
# into <folder>/build.
small_build() {
  mkdir -p "$1/project/skeleton/Scenarios" "$1/project/example/Scenarios/example"
  (
    cd "$1/project"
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
    cmake -S . -B "$1/build" >/dev/null
  )
}
small_build "$work"
cd "$work"

status=0
problem() {
  echo "$case: $*"
  status=1
}

# run <suite folder>: the install script $script over the build in
# $build_dir, with a home of its own, in another working folder, staging in
# $base/tmp or $staging_in (as the user the words in $as name, when set); its
# exit status in $code, its error text in $base/errors. Whatever the outcome,
# it leaves no staging folder. The folders it and fresh make belong to
# $owner, when set.
as=""
owner=""
base=$work
build_dir="$work/build"
script="$source_tree/scripts/install"
staging_in=""
run() {
  mkdir -p "$base/elsewhere" "$base/tmp"
  [ -z "$owner" ] || chown "$owner" "$base/elsewhere" "$base/tmp"
  code=0
  # shellcheck disable=SC2086 # $as holds words
  (cd "$base/elsewhere" && HOME="$base/home" XDG_DATA_HOME="$base/home/data" BUILD_DIR="$build_dir" \
    TMPDIR="${staging_in:-$base/tmp}" timeout 60 $as "$script" "$1") >"$base/output" 2>"$base/errors" || code=$?
  left=$(ls -A "$base/tmp")
  [ -z "$left" ] || problem "the staging folder was left: $left"
}

# refused <suite> <text>: the install ended with 1 and named the place.
refused() {
  if [ "$code" != 1 ]; then
    problem "exit status $code, not 1 (124: it hung)"
  elif ! grep -qF "$2" "$base/errors"; then
    problem "the message does not say \"$2\": $(cat "$base/errors")"
  fi
  if grep -q '^installed:' "$base/output"; then problem "it says installed"; fi
}

fresh() {
  case=$1
  rm -rf "${base:?}/home" "${base:?}/suite"
  mkdir -p "$base/home"
  [ -z "$owner" ] || chown "$owner" "$base/home"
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

# A staging folder that cannot be made: named, and nothing is installed.
fresh "a staging folder that cannot be made"
staging_in="$work/no_such_folder"
run "$work/suite"
refused "$work/suite" "no staging folder could be made in $work/no_such_folder"
[ ! -e "$work/suite" ] || problem "the suite folder was made"
staging_in=""

# The cases of a user who may read the build but not write it. The superuser
# writes anywhere: they run as the user nobody then. So that they depend on
# no place of the source tree or of the build folder (either may lie below a
# folder closed to others), they run in a folder of their own, with a
# copy of the install script and a small build that this user may read but
# not write; they are skipped, with the reason, when nobody cannot reach that
# folder. unprivileged_cases <source tree> <how>
LC_ALL=C
export LC_ALL
area=""
remove_area() {
  if [ -n "$area" ]; then
    chmod -R u+w "$area"
    rm -rf "$area"
  fi
  area=""
}
trap remove_area EXIT
unprivileged_cases() {
  area=$(mktemp -d)
  chmod 755 "$area"
  mkdir -p "$area/scripts" "$area/user"
  cp "$1/scripts/install" "$area/scripts/install"
  small_build "$area"
  if [ "$(id -u)" = 0 ]; then
    owner=65534:65534
    chown "$owner" "$area/user"
    as="setpriv --reuid=65534 --regid=65534 --clear-groups"
  fi
  chmod -R a-w "$area/build"
  # shellcheck disable=SC2086 # $as holds words
  if ! $as test -r "$area/build/CMakeCache.txt" 2>/dev/null || ! $as test -x "$area/scripts/install" 2>/dev/null; then
    echo "skipped: the unprivileged cases $2: the user nobody cannot reach $area (a folder above it is closed)"
    as=""
    owner=""
    remove_area
    return
  fi
  base="$area/user"
  build_dir="$area/build"
  script="$area/scripts/install"
  build_before=$(cd "$area/build" && find . -printf '%i %m %s %T@ %p\n' | sort)

  fresh "a build this user may read but not write $2"
  run "$base/suite"
  [ "$code" = 0 ] || problem "exit status $code: $(cat "$base/errors")"
  grep -q one "$base/suite/Verdano/Ambrovel" 2>/dev/null || problem "the program is not installed"
  [ -f "$base/home/Simulation/Projects/example/.VD_project" ] || problem "the template example is not copied"
  build_after=$(cd "$area/build" && find . -printf '%i %m %s %T@ %p\n' | sort)
  [ "$build_before" = "$build_after" ] || problem "the build changed: $build_after"

  # A folder of the suite that the user may not write: named, and nothing of
  # the suite is replaced (each entry keeps its inode), also what comes before
  # it in the install's order.
  case="a suite folder that cannot be written $2"
  printf '#!/bin/sh\necho three\n' >"$area/project/program"
  before=$(cd "$base/suite" && find . -printf '%i %p\n' | sort) || true
  chmod -R a-w "$base/suite/common" || true
  run "$base/suite"
  refused "$base/suite" "$base/suite/common/weather cannot be written into: Permission denied"
  after=$(cd "$base/suite" && find . -printf '%i %p\n' | sort) || true
  [ "$before" = "$after" ] || problem "the suite changed: $after"
  grep -q one "$base/suite/Verdano/Ambrovel" || problem "a program was replaced"
  chmod -R u+w "$base/suite" || true

  # A build this user may not read: the cause names what, and nothing is
  # installed.
  fresh "a build file this user may not read $2"
  chmod 0 "$area/build/cmake_install.cmake"
  run "$base/suite"
  refused "$base/suite" "this user may not read (or write) what is named above"
  grep -qF "$area/build/cmake_install.cmake" "$base/errors" || problem "the file is not named: $(cat "$base/errors")"
  [ ! -e "$base/suite" ] || problem "the suite folder was made"
  chmod 444 "$area/build/cmake_install.cmake"
  fresh "a build folder this user may not enter $2"
  chmod 0 "$area/build"
  run "$base/suite"
  refused "$base/suite" "the build in $area/build cannot be read: $area/build cannot be entered by this user"
  chmod 555 "$area/build"

  as=""
  owner=""
  base=$work
  build_dir="$work/build"
  script="$source_tree/scripts/install"
  remove_area
}
unprivileged_cases "$source_tree" "(the install script of the source tree)"
# A source tree below a folder that others may not enter, as a checkout in a
# folder of mktemp -d or in a closed home folder is.
mkdir -m 700 "$work/closed"
mkdir -p "$work/closed/checkout/scripts"
cp "$source_tree/scripts/install" "$work/closed/checkout/scripts/install"
unprivileged_cases "$work/closed/checkout" "(the install script below a folder of mode 0700)"

[ "$status" = 0 ] && rm -rf "$work"
exit "$status"
