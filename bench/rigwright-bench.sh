#!/usr/bin/env bash
# Times Rigwright's open and save of a fixture of 1,000 components through
# its dialog in the simulated host under Wine (after scripts/test-all.sh, or
# a win64 and a native build): prints figures, passes or fails nothing.
#   open: the open command on the fixture file: the file read, the list
#         filled, the first row selected and its component shown;
#   save: the plain save command: the whole file written.
# One scenario opens the fixture and saves it COUNT times each (default 20);
# the figures are the medians and the fastest of the commands' own times in
# the scenario's report (the time the dialog took to handle each command).
set -euo pipefail
# The dialog needs a display: a virtual one unless there is one.
if [[ -z ${DISPLAY:-} ]]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"; fi
count=${COUNT:-20}
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine-scenario-bench.sh"

# A fixture of 1,000 components of two levels each, in the default setup
# folder of the library.
fixtures=$work/library/Korvo/fixtures
mkdir -p "$fixtures"
{
  echo '{"name": "Bench", "partName": "vice", "reserved": 0, "zOffset": 1.0, "zOffsetLocked": false,'
  echo ' "rangeMin": 0.0, "rangeMax": 100.0, "components": ['
  for i in $(seq 1 1000); do
    sep=$([[ $i -lt 1000 ]] && echo , || true)
    echo "  {\"name\": \"Component $i\", \"placement\": $(( i % 10 )), \"x\": $i.0, \"y\": 2.0, \"levels\": [$(( i % 4 + 1 )), 10]}$sep"
  done
  echo ']}'
} >"$work/bench.json"
"$smk" pack "$work/bench.json" "$fixtures/Bench.smk"

# Opens, each checked; then plain saves to the setup folder (an opened
# fixture is saved there without a file dialog).
{
  echo "library-folder \"$work/library\""
  echo "part-load \"$root/samples/parts/vice.kpart\""
  echo "run Rigwright"
  for _ in $(seq 1 "$count"); do
    echo "answer open-file \"$fixtures/Bench.smk\""
    echo "command 32778"
    echo "check-selected 18012 0"
    echo "check-text 18019 \"1.000\""
  done
  for _ in $(seq 1 "$count"); do echo "command 32779"; done
  echo "click 2"
  echo "expect-return 0x80000000"
  echo "check-no-message"
} >"$work/bench.scn"

if ! (cd "$host" && wine simhost.exe --scenario "$work/bench.scn" --report "$work/bench.json" >"$work/bench.out" 2>&1); then
  echo "the scenario failed:" >&2
  cat "$work/bench.out" >&2
  exit 1
fi

python3 - "$work/bench.json" "$count" <<'PY'
import json, statistics, sys
report = json.load(open(sys.argv[1]))
count = sys.argv[2]
def times(command):
    return [c["ms"] for c in report["commands"] if c["command"] == command]
print()
print(f"Rigwright under Wine, a fixture of 1,000 components, {count} of each (ms the dialog took)")
for name, command in (("open (read, list filled, first row shown)", "command 32778"), ("save (whole file written)", "command 32779")):
    t = times(command)
    print(f"{name:<45} median {statistics.median(t):7.1f}   fastest {min(t):7.1f}   (goal: under 200)")
PY
