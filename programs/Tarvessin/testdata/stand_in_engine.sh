#!/bin/sh
# A stand-in for the interpolation engine: records its arguments beside the
# response file and ends with the status that the response file's target asks
# for (a target named *fail* fails, saying so on its standard error), making
# the target otherwise.
response=$1
printf '%s\n' "$@" >>"$response.arguments"
target=$(sed -n 's/^target_ZEB_filename=//p' "$response" | head -n 1)
case "$target" in
  *fail*)
    echo "Cannot write the target database $target: it holds another station; it is left as it was" >&2
    exit 1
    ;;
esac
[ -e "$target" ] || printf 'made' >"$target"
exit 0
