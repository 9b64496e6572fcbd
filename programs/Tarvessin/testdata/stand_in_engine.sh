#!/bin/sh
# A stand-in for the interpolation engine: records its arguments beside the
# response file and ends with the status that the response file's target asks
# for (a target named *fail* fails), making the target otherwise.
response=$1
printf '%s\n' "$@" >>"$response.arguments"
target=$(sed -n 's/^target_ZEB_filename=//p' "$response" | head -n 1)
case "$target" in
  *fail*) exit 1 ;;
esac
[ -e "$target" ] || printf 'made' >"$target"
exit 0
