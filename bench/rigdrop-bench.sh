#!/usr/bin/env bash
# Times Rigdrop in the simulated host under Wine (after scripts/test-all.sh or
# a win64 build): prints figures, passes or fails nothing.
#   1. opening the merge dialog on a setup folder of 5,000 fixtures, until its
#      list is filled and the first fixture read;
#   2. placing a fixture of 20 components into a part of 100,000 entities;
#   3. each keystroke in the filter above the list of 5,000;
#   4. turning on "Only fixtures that hold this stock" with 5,000 fixtures,
#      until all their records are read and the list narrowed.
# Every figure comes from the commands' times in the scenario's report, so
# that starting Wine and the host does not enter: the opening is timed from
# `run` to the start of the next command, which waits until the dialog has no
# messages left (its list filled, the first fixture read); a placement is one
# Apply click's time (the mean of ten in a run); a keystroke is one `type`
# command's time; the check box is timed from the click to the start of the
# next command, which waits the same way, until every record is read. All are
# medians of several runs (RUNS, default 5).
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

# The filter typed one keystroke at a time (a keystroke replaces the whole
# text, as EN_CHANGE sees it): "F" up to "Fixture 123", then back to "".
filter_text="Fixture 123"
keystrokes=()
for (( n = 1; n <= ${#filter_text}; n++ )); do keystrokes+=("${filter_text:0:n}"); done
for (( n = ${#filter_text} - 1; n >= 0; n-- )); do keystrokes+=("${filter_text:0:n}"); done

scenario() { # name, lines...
  local name=$1; shift
  printf '%s\n' "$@" >"$work/$name.scn"
}
scenario open-empty "library-folder \"$work/empty\"" "run Rigdrop" "click 2" "expect-return 0x80000000"
scenario open-5000 "library-folder \"$work/big\"" "run Rigdrop" "check-text 18010 \"bench\"" "click 2" "expect-return 0x80000000"
# Ten placements in one run.
applies=()
for _ in $(seq 1 10); do applies+=("click 12321"); done
scenario place-20 "library-folder \"$work/big\"" "part-load \"$work/part.kpart\"" "run Rigdrop" "check-text 18010 \"bench\"" \
  "${applies[@]}" "click 2" "check-entities 101000"

types=()
for text in "${keystrokes[@]}"; do
  types+=("type 18018 \"$text\"")
  # The list really narrows: the ten names that hold "Fixture 123".
  if [[ $text == "$filter_text" ]]; then
    types+=("check-list 18007 $(for i in $(seq 0 9); do printf '"Fixture 123%s" ' "$i"; done)")
  fi
done
scenario filter "library-folder \"$work/big\"" "run Rigdrop" "check-text 18010 \"bench\"" "${types[@]}" \
  "click 2" "expect-return 0x80000000"
# The part's stock (a block 60 wide across the fixture at 0 degrees) is held by
# the range 0 to 100 of every fixture: the list keeps all 5,000, and the note
# says so once every record is read.
hold_note="5000 of 5000 fixtures hold this stock."
scenario hold "library-folder \"$work/big\"" "machine-group block 100 60 20 0 0 0 0 1" "run Rigdrop" \
  "check-text 18010 \"bench\"" "check-enabled 18020 yes" "click 18020" "check-checked 18020 yes" \
  "check-text 18021 \"$hold_note\"" "click 2" "expect-return 0x80000000"

# run_scenario NAME RUN: plays the scenario once, its report in NAME-RUN.json;
# a scenario that fails stops the benchmark.
run_scenario() {
  if ! (cd "$host" && wine simhost.exe --scenario "$work/$1.scn" --report "$work/$1-$2.json" >"$work/$1.out" 2>&1); then
    echo "the scenario $1 failed:" >&2
    cat "$work/$1.out" >&2
    return 1
  fi
}

median() { # numbers on standard input: the middle one (the lower of two)
  local values
  mapfile -t values < <(sort -g)
  echo "${values[$(( (${#values[@]} - 1) / 2 ))]}"
}

# Plays a scenario RUNS times and prints one line per run of jq's answer to
# the filter over its report.
from_reports() { # scenario name, jq filter
  local run
  for run in $(seq 1 "$runs"); do
    run_scenario "$1" "$run" || return 1
    jq -r "$2" "$work/$1-$run.json"
  done
}

# From the plug-in's start to the dialog waiting for the user, its list filled
# and the first fixture read: the runner's next command starts then.
until_idle='.commands | (map(.command) | index("run Rigdrop")) as $i | .[$i + 1].startMs - .[$i].startMs'
empty=$(from_reports open-empty "$until_idle" | median) || exit 1
big=$(from_reports open-5000 "$until_idle" | median) || exit 1
# One Apply: the merge and the moves, done before the click returns.
placement=$(from_reports place-20 '[.commands[] | select(.command == "click 12321") | .ms] | add / length' |
  median) || exit 1
# Each keystroke's time in each run, one run a line.
from_reports filter '[.commands[] | select(.command | startswith("type ")) | .ms] | @tsv' >"$work/keystrokes.tsv" || exit 1
# Each keystroke's median over the runs; of those, the middle one and the slowest.
per_keystroke=()
for (( k = 1; k <= ${#keystrokes[@]}; k++ )); do
  per_keystroke+=("$(cut -f "$k" "$work/keystrokes.tsv" | median) ${keystrokes[k - 1]}")
done
keystroke=$(printf '%s\n' "${per_keystroke[@]}" | cut -d' ' -f1 | median)
slowest=$(printf '%s\n' "${per_keystroke[@]}" | sort -g | tail -n 1)
hold=$(from_reports hold '.commands | (map(.command) | index("click 18020")) as $i | .[$i + 1].startMs - .[$i].startMs' |
  median) || exit 1
echo
echo "Rigdrop under Wine, medians of $runs runs (ms)"
printf '%-58s %6.0f\n' "open the dialog on an empty setup folder" "$empty"
printf '%-58s %6.0f\n' "open it on 5,000 fixtures, list filled, first one read" "$big"
printf '%-58s %6.0f   (goal: under 300)\n' "  the 5,000 fixtures' share" "$(awk "BEGIN { print $big - $empty }")"
printf '%-58s %6.1f   (goal: under 50)\n' "a filter keystroke on 5,000 fixtures, median" "$keystroke"
printf '%-58s %6.1f   (goal: under 50)\n' "  the slowest (\"${slowest#* }\")" "${slowest%% *}"
printf '%-58s %6.0f   (goal: under 1000)\n' "\"only fixtures that hold this stock\", 5,000 records read" "$hold"
printf '%-58s %6.0f   (goal: under 200)\n' "placing 20 components into 100,000 entities (Apply)" "$placement"
