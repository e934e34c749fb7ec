#!/usr/bin/env bash
# The main job, shown on the samples. First the sample fixture library in
# samples/library/: builds the smk tool (native build), dumps every fixture
# file to JSON (compared with its source in samples/json/), packs the JSON
# back into a fixture file and compares it byte for byte with the original,
# and checks the library folder; then shows what the check reports about the
# damaged library in samples/damaged/. Then the whole product in the
# simulated host under Wine (the Windows build): Rigwright describes the
# sample vice, samples/demo/Vice 150.kpart, and saves it with its thumbnail into
# a fresh library (samples/demo/author-vice.scn); the fixture file written
# must be, byte for byte, what `smk pack` makes of samples/demo/Vice 150.json;
# then Rigdrop lists that library and drops the vice onto the block stock of
# the sample workpiece, quarter-turned (samples/demo/drop-vice.scn).
# Everything goes to out/demo/:
#   json/NAME.json     what `smk dump` made of samples/library/NAME.smk
#   packed/NAME.smk    what `smk pack` made of that JSON
#   check.txt          what `smk check` said about the library folder
#   check-damaged.txt  what `smk check` said about samples/damaged/
#   library/           the fresh library's Common Documents folder; its setup
#                      and parts folder Korvo/fixtures/ holds the vice's part
#                      file and what Rigwright saved: Vice 150.smk, Vice 150.png
#   author/            the authoring: rigwright-dialog.png, rigwright-graphics.png,
#                      Vice 150.json (`smk dump` of the saved file), expected.smk
#                      (`smk pack` of samples/demo/Vice 150.json), report.json
#   drop/              the drop: rigdrop-dialog.png, placed.png (the graphics
#                      window), placed.kpart (the resulting part), report.json
#   summary.txt        the summary printed at the end
# Installs missing Debian packages first (as root, or through sudo). The exit
# status is non-zero when a round trip, the check, either scenario or the
# comparison of the authored fixture file failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/lib/deps.sh
source scripts/lib/wine.sh

library=samples/library
sources=samples/json
damaged=samples/damaged
out=out/demo
build=${KORVO_BUILD_DIR:-$root/build}/native
smk=$build/tools/smk/smk

korvo_install_packages "${KORVO_NATIVE_PACKAGES[@]}" "${KORVO_WIN64_PACKAGES[@]}"

mkdir -p "$build"
log=$build/demo-build.log
korvo_log "building the smk tool (log: $log)"
if ! { cmake --preset native -B "$build" && cmake --build "$build" --parallel 2 --target smk; } >"$log" 2>&1; then
  tail -n 100 "$log" >&2
  korvo_log "the build failed; the whole log is $log"
  exit 1
fi

shopt -s nullglob
fixtures=("$library"/*.smk)
if ((${#fixtures[@]} == 0)); then
  korvo_log "no fixture files in $library"
  exit 1
fi

rm -rf "$out"
mkdir -p "$out/json" "$out/packed"

failures=0
lines=()
for fixture in "${fixtures[@]}"; do
  name=$(basename "$fixture" .smk)
  json=$out/json/$name.json
  packed=$out/packed/$name.smk
  thumbnail=no
  [[ -f $library/$name.png ]] && thumbnail=yes
  if ! "$smk" dump "$fixture" >"$json" 2>"$out/json/$name.err"; then
    verdict="FAILED: smk dump: $(head -n 1 "$out/json/$name.err" || true)"
  elif ! "$smk" pack "$json" "$packed" 2>"$out/packed/$name.err"; then
    verdict="FAILED: smk pack: $(head -n 1 "$out/packed/$name.err" || true)"
  elif ! cmp -s "$fixture" "$packed"; then
    verdict="FAILED: packed bytes differ ($(cmp "$fixture" "$packed" 2>&1 | head -n 1 || true))"
  elif [[ -f $sources/$name.json ]] && ! cmp -s "$sources/$name.json" "$json"; then
    verdict="FAILED: the dump differs from $sources/$name.json"
  else
    verdict="same $(stat -c %s "$fixture") bytes after dump and pack"
    [[ -f $sources/$name.json ]] && verdict+=", dump same as $sources/$name.json"
  fi
  rm -f "$out/json/$name.err" "$out/packed/$name.err"
  [[ $verdict == FAILED* ]] && failures=$((failures + 1))
  lines+=("$(printf '  %-28s thumbnail: %-3s  %s' "$name.smk" "$thumbnail" "$verdict")")
done

check_status=0
"$smk" check "$library" >"$out/check.txt" 2>&1 || check_status=$?
damaged_status=0
if [[ -d $damaged ]]; then
  "$smk" check "$damaged" >"$out/check-damaged.txt" 2>&1 || damaged_status=$?
fi

# The Windows build: the simulated host and both plug-ins.
win64=${KORVO_BUILD_DIR:-$root/build}/win64
log=$win64/demo-build.log
mkdir -p "$win64"
korvo_log "building the Windows build (log: $log)"
if ! { cmake --preset win64 -B "$win64" && cmake --build "$win64" --parallel 2 --target simhost_exe rigwright rigdrop; } >"$log" 2>&1; then
  tail -n 100 "$log" >&2
  korvo_log "the build failed; the whole log is $log"
  exit 1
fi
korvo_wine_start "$win64/wineprefix"
korvo_wine_stop # the prefix is ready; Wine ends inside the virtual display below

# run_scenario SCENARIO OUTDIR: plays the scenario in the simulated host on a
# virtual display, with the fresh library, the sample parts and OUTDIR; the
# host's output goes to OUTDIR/run.txt, its report to OUTDIR/report.json.
run_scenario() {
  mkdir -p "$2"
  # Wine's processes end before the virtual display does.
  xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'wine "$@"; status=$?; wineserver -w; exit $status' sh \
    "$win64/host/simhost.exe" --scenario "$root/$1" --report "$root/$2/report.json" \
    --set "LIBRARY=$root/$fresh" --set "PARTS=$root/samples/parts" --set "OUT=$root/$2" \
    >"$2/run.txt" 2>&1
}

# The fresh library: only the vice's part file, named as the fixture will be.
fresh=$out/library
fixtures_dir=$fresh/Korvo/fixtures
mkdir -p "$fixtures_dir"
cp "samples/demo/Vice 150.kpart" "$fixtures_dir/Vice 150.kpart"
authored=$fixtures_dir/Vice\ 150.smk
expected_json=samples/demo/Vice\ 150.json
author=$out/author
drop=$out/drop

author_status=0
run_scenario samples/demo/author-vice.scn "$author" || author_status=$?

# What Rigwright wrote, and whether it is the fixture expected.
compare_status=0
if [[ ! -f $authored ]]; then
  compare="FAILED: Rigwright wrote no $authored"
elif ! "$smk" dump "$authored" >"$author/Vice 150.json" 2>"$author/dump.err"; then
  compare="FAILED: smk dump: $(head -n 1 "$author/dump.err" || true)"
elif ! "$smk" pack "$expected_json" "$author/expected.smk" 2>"$author/pack.err"; then
  compare="FAILED: smk pack $expected_json: $(head -n 1 "$author/pack.err" || true)"
elif ! cmp -s "$authored" "$author/expected.smk"; then
  compare="FAILED: it differs from the packed $expected_json ($(cmp "$authored" "$author/expected.smk" 2>&1 | head -n 1 || true))"
else
  compare="the same $(stat -c %s "$authored") bytes as \`smk pack\` makes of $expected_json"
fi
rm -f "$author/dump.err" "$author/pack.err"
[[ $compare == FAILED* ]] && compare_status=1

drop_status=0
run_scenario samples/demo/drop-vice.scn "$drop" || drop_status=$?

{
  echo "Korvo demo: the sample fixture library $library"
  echo
  echo "Fixture files (dumped to $out/json/, packed again to $out/packed/):"
  printf '%s\n' "${lines[@]}"
  echo
  if ((check_status != 0)); then
    echo "smk check $library: FAILED with status $check_status ($out/check.txt):"
  elif [[ -s $out/check.txt ]]; then
    echo "smk check $library: passed ($out/check.txt):"
  else
    echo "smk check $library: passed, nothing to report"
  fi
  sed 's/^/  /' "$out/check.txt"
  if [[ -f $out/check-damaged.txt ]]; then
    echo
    echo "smk check $damaged, a library with known problems (status $damaged_status):"
    sed 's/^/  /' "$out/check-damaged.txt"
  fi
  echo
  echo "${#fixtures[@]} fixture files, $failures failed round trips."
  echo
  if ((author_status == 0)); then
    echo "Rigwright described the sample vice and saved it into the fresh library $fixtures_dir:"
  else
    echo "Rigwright's description of the sample vice FAILED (status $author_status):"
  fi
  sed 's/^/  /' "$author/run.txt"
  echo "  $fixtures_dir/Vice 150.kpart: the vice's part file, copied from samples/demo/Vice 150.kpart"
  for file in "$authored" "$fixtures_dir/Vice 150.png"; do
    if [[ -f $file ]]; then echo "  $file ($(stat -c %s "$file") bytes)"; else echo "  $file: MISSING"; fi
  done
  echo "  the dialog: $author/rigwright-dialog.png; the graphics window: $author/rigwright-graphics.png"
  echo "  the report: $author/report.json"
  echo
  echo "The fixture file written, dumped to $author/Vice 150.json, and $expected_json packed to $author/expected.smk:"
  echo "  $compare"
  # What differs, field by field.
  if ((compare_status != 0)) && [[ -f $author/Vice\ 150.json ]]; then
    diff -u "$expected_json" "$author/Vice 150.json" | sed 's/^/    /' || true
  fi
  echo
  if ((drop_status == 0)); then
    echo "Rigdrop dropped Vice 150 from the fresh library onto the workpiece's block stock, turned 90 degrees:"
  else
    echo "Rigdrop's drop of Vice 150 FAILED (status $drop_status):"
  fi
  sed 's/^/  /' "$drop/run.txt"
  echo "  the dialog: $drop/rigdrop-dialog.png; the graphics window: $drop/placed.png"
  echo "  the resulting part: $drop/placed.kpart; the report: $drop/report.json"
} | tee "$out/summary.txt"

((failures == 0 && check_status == 0 && author_status == 0 && compare_status == 0 && drop_status == 0))
