# shellcheck shell=bash
# Wine for the Windows build's tests: a prefix of the build tree's own and a
# wineserver that stays up for the whole run. Sourced by scripts/test-all.sh.

KORVO_WINE_PREFIX_SCRIPT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../cmake" && pwd)/wine-prefix.sh

# korvo_wine_start PREFIX: makes or brings up to date the prefix, exports the Wine
# environment and starts a persistent wineserver for it.
korvo_wine_start() {
  korvo_log "Wine prefix: $1"
  sh "$KORVO_WINE_PREFIX_SCRIPT" "$1" || return 1
  export WINEPREFIX="$1" WINEARCH=win64 WINEDEBUG=-all
  # Fails when a wineserver of the prefix is already running, which will do.
  wineserver -p || true
}

# korvo_wine_stop: ends the wineserver and every Wine process of the prefix.
korvo_wine_stop() {
  [[ -n ${WINEPREFIX:-} ]] || return 0
  wineserver -k >/dev/null 2>&1 || true
}
