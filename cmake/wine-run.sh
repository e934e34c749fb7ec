#!/bin/sh
# Runs a Windows test program under Wine in the build tree's own prefix.
# Usage: wine-run.sh PREFIX PROGRAM.exe [ARG...]
# CTest calls this as the cross build's emulator. The prefix is made on first
# use; scripts/test-all.sh makes it before the tests and keeps one wineserver
# running for them.
set -e
prefix=$1
shift
sh "$(dirname "$0")/wine-prefix.sh" "$prefix"
export WINEPREFIX="$prefix" WINEARCH=win64
: "${WINEDEBUG:=-all}"
export WINEDEBUG

# The first Wine program of a session starts Wine's own background programs
# (services, the desktop window), which inherit its output and outlive it.
# Were that output CTest's pipe, CTest would wait for them to end; so the
# program writes into a file, which is copied out once it has finished.
output=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$output"' EXIT
status=0
wine "$@" >"$output" 2>&1 </dev/null || status=$?
cat "$output"
exit "$status"
