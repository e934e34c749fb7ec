#!/bin/sh
# Makes the Wine prefix PREFIX for the Windows build's tests, unless it exists.
# Usage: wine-prefix.sh PREFIX
# Safe to call from parallel tests: the first one makes it, the others wait.
# A finished prefix holds the file korvo-prefix-2.stamp; the number changes
# whenever the settings below change, so that older prefixes get them once.
set -e
prefix=$1
stamp=$prefix/korvo-prefix-2.stamp
[ -f "$stamp" ] && exit 0

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
[ -f "$stamp" ] && exit 0

export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer prompts: the tests need neither.
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >/dev/null 2>&1 </dev/null || true
# A program that crashes prints its backtrace and ends, instead of waiting
# for someone to close Wine's crash dialog.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
# Without a window manager (Xvfb), Wine waits two seconds for one each time a
# managed window is hidden or destroyed; unmanaged windows skip the wait.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 </dev/null
wineserver -w
if [ ! -f "$prefix/system.reg" ]; then
    echo "wine-prefix.sh: wineboot did not make the prefix $prefix" >&2
    exit 1
fi
touch "$stamp"
