#!/bin/sh
# Runs a command and passes when it exits with the expected code and its
# output says every expected text (plain text, not a pattern), so that a
# scenario that must fail fails for the reason it was written for.
# Usage: expect-exit.sh CODE TEXT... -- COMMAND [ARG...]
expected=$1
shift
wanted=$(mktemp)
output=$(mktemp)
trap 'rm -f "$wanted" "$output"' EXIT
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  printf '%s\n' "$1" >>"$wanted"
  shift
done
shift
status=0
"$@" >"$output" 2>&1 || status=$?
cat "$output"
failed=0
if [ "$status" -ne "$expected" ]; then
  echo "expected exit code $expected, but the program exited with $status"
  failed=1
fi
while IFS= read -r text; do
  if ! grep -qF -- "$text" "$output"; then
    echo "expected the output to say: $text"
    failed=1
  fi
done <"$wanted"
[ "$failed" -eq 0 ] || exit 1
echo "exited with $status and said what was expected"
