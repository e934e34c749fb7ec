#!/bin/sh
# Runs a command and passes when it exits with the expected code.
# Usage: expect-exit.sh CODE COMMAND [ARG...]
expected=$1
shift
status=0
"$@" || status=$?
if [ "$status" -ne "$expected" ]; then
  echo "expected exit code $expected, but the program exited with $status"
  exit 1
fi
echo "exited with $status, as expected"
