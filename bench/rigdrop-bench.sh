#!/usr/bin/env bash
# Times Rigdrop in the simulated host under Wine (after scripts/test-all.sh or
# a win64 build): prints figures, passes or fails nothing.
#   1. opening the merge dialog on a setup folder of 5,000 fixtures, until its
#      list is filled and the first fixture read;
#   2. placing a fixture of 20 components into a part of 100,000 entities.
# Each figure is the wall time of a scenario that does the work, less that of
# one that does everything else (starting Wine and the host, loading the
# part), as the median of several runs (RUNS, default 5); the placement is
# done ten times in one run and divided by ten.
set -euo pipefail
# The dialogs need a display: a virtual one unless there is one.
if [[ -z ${DISPLAY:-} ]]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"; fi
runs=${RUNS:-5}
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine-scenario-bench.sh"

# A fixture of 20 components, one level each (101 to 120), and its part file.
fixtures=$work/big/Korvo/fixtures
mkdir -p "$fixtures" "$work/empty/Korvo/fixtures"
{
  echo '{"name": "Bench", "partName": "bench", "reserved": 0, "zOffset": 1.0, "zOffsetLocked": false,'
  echo ' "rangeMin": 0.0, "rangeMax": 100.0, "components": ['
  for i in $(seq 1 20); do
    sep=$([[ $i -lt 20 ]] && echo , || true)
    echo "  {\"name\": \"Component $i\", \"placement\": $(( i % 10 )), \"x\": $i.0, \"y\": 0.0, \"levels\": [$(( 100 + i ))]}$sep"
  done
  echo ']}'
} >"$work/bench.json"
"$smk" pack "$work/bench.json" "$fixtures/Bench.smk"
{
  echo "korvo-part 1"
  for i in $(seq 101 120); do
    for k in 1 2 3 4 5; do echo "line $i 3 0 $k 0 10 $k 0"; done
  done
} >"$fixtures/bench.kpart"
# 4,999 more fixture files, so that the list holds 5,000 names.
for i in $(seq -w 1 4999); do cp "$fixtures/Bench.smk" "$fixtures/Fixture $i.smk"; done

# The part to place into: 100,000 lines and a block stock.
{
  echo "korvo-part 1"
  echo "group 1 block 100 60 20 0 0 0 0 1 Bench job"
  for i in $(seq 0 99999); do echo "line 1 3 $i 0 0 $i 1 0"; done
} >"$work/part.kpart"

scenario() { # name, lines...
  local name=$1; shift
  printf '%s\n' "$@" >"$work/$name.scn"
}
scenario open-empty "library-folder \"$work/empty\"" "run Rigdrop" "click 2" "expect-return 0x80000000"
scenario open-5000 "library-folder \"$work/big\"" "run Rigdrop" "check-text 18010 \"bench\"" "click 2" "expect-return 0x80000000"
scenario place-none "library-folder \"$work/big\"" "part-load \"$work/part.kpart\"" "run Rigdrop" "check-text 18010 \"bench\"" \
  "click 2" "check-entities 100000"
# Ten placements in one run, so that they stand out of the start-up's noise.
applies=()
for _ in $(seq 1 10); do applies+=("click 12321"); done
scenario place-20 "library-folder \"$work/big\"" "part-load \"$work/part.kpart\"" "run Rigdrop" "check-text 18010 \"bench\"" \
  "${applies[@]}" "click 2" "check-entities 101000"

median_ms() { # scenario name
  local times=()
  for _ in $(seq 1 "$runs"); do
    local start end
    start=$(date +%s%N)
    if ! (cd "$host" && wine simhost.exe --scenario "$work/$1.scn" >"$work/$1.out" 2>&1); then
      echo "the scenario $1 failed:" >&2
      cat "$work/$1.out" >&2
      return 1
    fi
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

empty=$(median_ms open-empty) || exit 1
big=$(median_ms open-5000) || exit 1
none=$(median_ms place-none) || exit 1
placed=$(median_ms place-20) || exit 1
echo
echo "Rigdrop under Wine, medians of $runs runs (ms of wall time)"
printf '%-58s %6s\n' "open the dialog on an empty setup folder" "$empty"
printf '%-58s %6s\n' "open it on 5,000 fixtures, list filled, first one read" "$big"
printf '%-58s %6s   (goal: under 1000)\n' "  the 5,000 fixtures' share" "$(( big - empty ))"
printf '%-58s %6s\n' "100,000-entity part, dialog opened and cancelled" "$none"
printf '%-58s %6s\n' "the same, fixture of 20 components placed 10 times (Apply)" "$placed"
printf '%-58s %6s   (goal: under 200)\n' "  one placement's share" "$(( (placed - none) / 10 ))"
