#!/bin/sh
# A stand-in for every convertor of the wizards, linked under each program's
# name in a test's suite tree. It appends its name and arguments (one a
# line, then "--") to $STAND_IN_LOG, and a copy of a response file it is
# given to $STAND_IN_LOG.rsp; writes the database the response file or the
# positional line names (a marker, not a real database) and, on import, sets
# location_info_imported=true in the response file; and ends with
# $STAND_IN_STATUS (0 by default).
log=${STAND_IN_LOG:-/dev/null}
{ basename "$0"; printf '%s\n' "$@"; echo --; } >>"$log"
case "$1" in
  import) database=$2 ;;
  export) database= ;;
  *)
    response=$1
    [ -f "$response" ] || exit 2
    cat "$response" >>"$log.rsp"
    database=$(sed -n 's/^ZEB_filename=//p' "$response" | head -n 1 | tr -d '\r')
    operation=$(sed -n 's/^operation=//p' "$response" | head -n 1 | tr -d '\r')
    if [ "$operation" = import ]; then
      if grep -q '^location_info_imported=' "$response"; then
        sed -i 's/^location_info_imported=.*/location_info_imported=true/' "$response"
      else
        printf '[status]\nlocation_info_imported=true\n' >>"$response"
      fi
    else
      database=
    fi
    ;;
esac
[ -n "$database" ] && printf 'ZEB stand-in database\n' >"$database"
exit "${STAND_IN_STATUS:-0}"
