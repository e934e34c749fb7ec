#!/usr/bin/env bash
# Builds every build of Korvo and runs all their tests in one CTest run:
#   native       g++ on Linux: the portable core, the smk tool, their tests
#   native-asan  the same with AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz         clang with libFuzzer: the fixture reader fuzzer over its seeds, and a 30-second run
#   win64        mingw-w64: everything, its tests run under Wine inside Xvfb
# Installs missing Debian packages first (as root, or through sudo). Builds are
# incremental, in build/<build>/ (or below $KORVO_BUILD_DIR when that is set);
# build logs go to build/logs/. The last thing printed is CTest's summary; the
# exit status is non-zero when anything failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/lib/deps.sh
source scripts/lib/wine.sh

presets=(native native-asan fuzz win64)
jobs=2
build=${KORVO_BUILD_DIR:-$root/build}
mkdir -p "$build"
build=$(cd "$build" && pwd)

korvo_install_packages "${KORVO_NATIVE_PACKAGES[@]}" "${KORVO_WIN64_PACKAGES[@]}"

mkdir -p "$build/logs"
for preset in "${presets[@]}"; do
  log=$build/logs/$preset.log
  korvo_log "building $preset (log: $log)"
  start=$SECONDS
  if ! { cmake --preset "$preset" -B "$build/$preset" && cmake --build "$build/$preset" --parallel "$jobs"; } >"$log" 2>&1; then
    tail -n 200 "$log" >&2
    korvo_log "building $preset failed; the whole log is $log"
    exit 1
  fi
  korvo_log "built $preset in $((SECONDS - start)) s"
done

# One CTest run over all build trees, so that there is one summary. Test names
# begin with the build's name, so they do not clash.
mkdir -p "$build/all"
{
  echo "# Written by scripts/test-all.sh: the tests of every build."
  for preset in "${presets[@]}"; do
    echo "subdirs(\"$build/$preset\")"
  done
} >"$build/all/CTestTestfile.cmake"

trap korvo_wine_stop EXIT
korvo_wine_start "$build/win64/wineprefix"

korvo_log "running the tests"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build/all" --parallel "$jobs" --output-on-failure --timeout 600 || status=$?
exit "$status"
