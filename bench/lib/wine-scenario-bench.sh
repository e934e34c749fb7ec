# shellcheck shell=bash
# What the benchmarks that play scenarios under Wine share: the build's host
# and smk, a Wine prefix started (and stopped on exit), and a scratch folder
# $work (kept when KEEP is set). Sourced by bench/*-bench.sh after they have
# made sure of a display.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${KORVO_BUILD_DIR:-$root/build}
host=$build/win64/host
smk=$build/native/tools/smk/smk
[[ -x $host/simhost.exe && -x $smk ]] || { echo "build win64 and native first (scripts/test-all.sh)" >&2; exit 2; }

source "$root/scripts/lib/wine.sh"
korvo_log() { echo "== $*"; }
work=$(mktemp -d)
trap 'korvo_wine_stop; [[ -n ${KEEP:-} ]] || rm -rf "$work"' EXIT
korvo_wine_start "$build/win64/wineprefix"
