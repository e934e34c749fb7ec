#!/usr/bin/env bash
# Times the thumbnail capture of a 1,000,000-entity part under Wine (after
# scripts/test-all.sh or a win64 build): prints figures, passes or fails
# nothing. RUNS (default 5) captures; the figures are their median and fastest.
set -euo pipefail
# The graphics window needs a display: a virtual one unless there is one.
if [[ -z ${DISPLAY:-} ]]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"; fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KORVO_BUILD_DIR:-$root/build}
bench=$build/win64/bench/wine/thumbnail_bench.exe
[[ -f $bench ]] || { echo "build win64 first (scripts/test-all.sh)" >&2; exit 2; }

source "$root/scripts/lib/wine.sh"
korvo_log() { echo "== $*"; }
trap korvo_wine_stop EXIT
korvo_wine_start "$build/win64/wineprefix"
(cd "$(dirname "$bench")" && wine "$bench" "${RUNS:-5}") | tr -d '\r'
