# shellcheck shell=bash disable=SC2034
# Debian packages that building and testing Korvo need, and the function that
# installs the missing ones. Sourced by the scripts in scripts/.

# Linux build: compilers, CMake, GoogleTest sources, benchmark and header-only libraries.
KORVO_NATIVE_PACKAGES=(
  cmake make g++ clang libclang-rt-14-dev
  googletest libbenchmark-dev nlohmann-json3-dev libcli11-dev
)
# Windows build and its tests: mingw-w64, Wine and a virtual X server.
KORVO_WIN64_PACKAGES=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  wine64 wine xvfb xauth
  # Libraries that Wine's X11 driver uses when present, and the fonts it finds
  # through fontconfig: dialogs and screenshots look the same on every machine.
  libxrender1 libxrandr2 libxcursor1 libxi6 libxcomposite1 libxinerama1 libxfixes3
  fonts-dejavu-core
)

korvo_log() { printf '== %s\n' "$*" >&2; }

# korvo_install_packages PKG...: installs those of the packages that are not
# installed yet; runs apt-get update only when something is missing.
korvo_install_packages() {
  local missing=() pkg status
  for pkg in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    [[ $status == installed ]] || missing+=("$pkg")
  done
  ((${#missing[@]} == 0)) && return 0

  local sudo=()
  if ((EUID != 0)); then
    if command -v sudo >/dev/null; then
      sudo=(sudo)
    else
      korvo_log "missing Debian packages: ${missing[*]}; run this script as root or install them"
      return 1
    fi
  fi
  korvo_log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q >/dev/null || return 1
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null || return 1
}
