#!/bin/sh
# Stand-in program of the tests: writes each argument, followed by a NUL
# byte, to the file named by $RECORD_FILE in one go (it may be a FIFO), and
# lists its open descriptors in $RECORD_FILE.fds when $RECORD_FDS is set.
# Uses shell built-ins only, so that it runs with any PATH.
if [ -n "$RECORD_FDS" ]; then
  /bin/ls /proc/$$/fd > "$RECORD_FILE.fds"
fi
if [ $# -gt 0 ]; then
  printf '%s\0' "$@" > "$RECORD_FILE"
else
  : > "$RECORD_FILE"
fi
exit "${EXIT_STATUS:-0}"
