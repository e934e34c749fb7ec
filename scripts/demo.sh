#!/usr/bin/env bash
# The main job, shown on the sample fixture library in samples/library/.
# First the library itself: builds the smk tool (native build), dumps every
# fixture file to JSON
# (compared with its source in samples/json/), packs the JSON back into a
# fixture file and compares it byte for byte with the original, and checks the
# library folder; then shows what the check reports about the damaged library
# in samples/damaged/. Then the placing plug-in at work: builds the Windows
# build and, in the simulated host under Wine, drops the sample vice onto the
# block stock of the sample workpiece (samples/demo/drop-vice.scn).
# Everything goes to out/demo/:
#   json/NAME.json     what `smk dump` made of samples/library/NAME.smk
#   packed/NAME.smk    what `smk pack` made of that JSON
#   check.txt          what `smk check` said about the library folder
#   check-damaged.txt  what `smk check` said about samples/damaged/
#   drop/              the drop: rigdrop-dialog.png, placed.png (the graphics
#                      window), placed.kpart (the resulting part), report.json
#   summary.txt        the summary printed at the end
# Installs missing Debian packages first (as root, or through sudo). The exit
# status is non-zero when a round trip or the check failed.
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

# The drop, in the simulated host: the library with the vice's part file.
win64=${KORVO_BUILD_DIR:-$root/build}/win64
log=$win64/demo-build.log
mkdir -p "$win64"
korvo_log "building the Windows build (log: $log)"
if ! { cmake --preset win64 -B "$win64" && cmake --build "$win64" --parallel 2 --target simhost_exe rigdrop; } >"$log" 2>&1; then
  tail -n 100 "$log" >&2
  korvo_log "the build failed; the whole log is $log"
  exit 1
fi
drop=$out/drop
mkdir -p "$drop/library/Korvo"
cp -R "$library" "$drop/library/Korvo/fixtures"
cp samples/parts/vice.kpart "$drop/library/Korvo/fixtures/vice-150.kpart"
korvo_wine_start "$win64/wineprefix"
korvo_wine_stop # the prefix is ready; Wine ends inside the virtual display below
drop_status=0
# Wine's processes end before the virtual display does.
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'wine "$@"; status=$?; wineserver -w; exit $status' sh \
  "$win64/host/simhost.exe" --scenario "$root/samples/demo/drop-vice.scn" --report "$root/$drop/report.json" \
  --set "LIBRARY=$root/$drop/library" --set "PARTS=$root/samples/parts" --set "OUT=$root/$drop" \
  >"$drop/run.txt" 2>&1 || drop_status=$?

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
  if ((drop_status == 0)); then
    echo "Rigdrop dropped Vice 150 onto the workpiece's block stock in the simulated host:"
  else
    echo "Rigdrop's drop of Vice 150 FAILED (status $drop_status):"
  fi
  sed 's/^/  /' "$drop/run.txt"
  echo "  the dialog: $drop/rigdrop-dialog.png; the graphics window: $drop/placed.png"
  echo "  the resulting part: $drop/placed.kpart; the report: $drop/report.json"
} | tee "$out/summary.txt"

((failures == 0 && check_status == 0 && drop_status == 0))
