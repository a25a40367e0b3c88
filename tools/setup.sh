#!/usr/bin/env bash
# Idempotent set-up of everything the build and the tests need on a Debian
# machine, for every target the machine can run (tools/targets.sh decides):
# system packages, GoogleTest, LZO cross-built for each target and one Wine
# prefix template per target (64-bit for x64, 32-bit for x86).
# Safe to run again: what is already there is checked and kept, so a warm
# machine takes seconds. A step that fails says what failed and what to do on
# its last line, and the script ends with a non-zero status.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tools/targets.sh
source "$here/targets.sh"
CACHE_DIR="${AUCTION_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/leilao-build}"
mkdir -p "$CACHE_DIR" || { echo "[setup] FAILED: cannot create the cache folder $CACHE_DIR: check its permissions, or set AUCTION_CACHE_DIR" >&2; exit 1; }
export LEILAO_CACHE_DIR="$CACHE_DIR"

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

log() { printf '[setup] %s\n' "$*" >&2; }
# fail LOG WHAT: shows the end of the step's log, then one line saying what
# failed and what to do.
fail() {
  local step_log=$1
  shift
  if [ -n "$step_log" ] && [ -s "$step_log" ]; then tail -n 15 "$step_log" | sed 's/^/    /' >&2; fi
  printf '[setup] FAILED: %s\n' "$*" >&2
  exit 1
}
step_log="$CACHE_DIR/setup.log"
lzo_work="" src=""
trap 'rm -rf "$lzo_work" "$src"' EXIT
: >"$step_log"

leilao_probe_targets
log "targets: $LEILAO_TARGETS${LEILAO_SKIPPED_WHY:+ ($LEILAO_SKIPPED_WHY)}"
want_x86=0
case " $LEILAO_TARGETS " in *" x86 "*) want_x86=1 ;; esac

# ---------------------------------------------------------------- packages
# Both targets are built on every machine: the i686 cross compilers need no
# 32-bit kernel. Only running the 32-bit program needs 32-bit Wine.
packages=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 lld
          g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
          wine wine64 fonts-wine xvfb xauth cmake ninja-build ccache
          googletest dpkg-dev gcc libc6-dev xdotool imagemagick x11-utils x11-common fonts-liberation python3)
if [ "$want_x86" = 1 ]; then
  packages+=(wine32:i386)
fi

need_i386=0
if [ "$want_x86" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then need_i386=1; fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "$need_i386" = 1 ] || [ ${#missing[@]} -gt 0 ]; then
  if [ "$need_i386" = 1 ]; then
    log "adding the i386 architecture"
    $SUDO dpkg --add-architecture i386 >"$step_log" 2>&1 \
      || fail "$step_log" "could not add the i386 architecture: run 'sudo dpkg --add-architecture i386' and look at its error"
  fi
  log "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >"$step_log" 2>&1 \
    || fail "$step_log" "apt-get update failed: check the network and /etc/apt/sources.list*, then run again"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >"$step_log" 2>&1 \
    || fail "$step_log" "installing packages failed: run 'sudo apt-get install --no-install-recommends ${missing[*]}' to see why"
fi

# The toolchain files name the posix-thread compilers (std::thread needs
# them); making them the default names as well is only a convenience.
for triplet in x86_64-w64-mingw32 i686-w64-mingw32; do
  for tool in gcc g++; do
    if [ -x "/usr/bin/$triplet-$tool-posix" ] && [ "$(readlink -f "/usr/bin/$triplet-$tool")" != "$(readlink -f "/usr/bin/$triplet-$tool-posix")" ]; then
      $SUDO update-alternatives --set "$triplet-$tool" "/usr/bin/$triplet-$tool-posix" >/dev/null 2>&1 || true
    fi
  done
done

[ -f /usr/src/googletest/CMakeLists.txt ] \
  || fail "" "GoogleTest's sources are missing from /usr/src/googletest: run 'sudo apt-get install --reinstall googletest'"

# ---------------------------------------------------------------- Wine loaders
# The 64-bit loader serves x64 everywhere; the 32-bit one must start where x86
# is tested (the probe said the kernel runs 32-bit programs).
[ -x /usr/lib/wine/wine64 ] \
  || fail "" "the 64-bit Wine loader /usr/lib/wine/wine64 is missing: run 'sudo apt-get install wine64'"
/usr/lib/wine/wine64 --version >"$step_log" 2>&1 \
  || fail "$step_log" "the 64-bit Wine loader does not start: run '/usr/lib/wine/wine64 --version' to see why"
if [ "$want_x86" = 1 ]; then
  /usr/lib/wine/wine --version >"$step_log" 2>&1 \
    || fail "$step_log" "the 32-bit Wine loader does not start although this machine runs 32-bit programs: reinstall wine32:i386, or set LEILAO_FORCE_NO_32BIT=1 to build and test x64 only"
fi

# ---------------------------------------------------------------- LZO for each target
LZO_VERSION=2.10
lzo_source=""
fetch_lzo_source() {
  [ -n "$lzo_source" ] && return 0
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        | $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    else
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
    $SUDO apt-get update -qq >"$step_log" 2>&1 \
      || fail "$step_log" "apt-get update (with the source lists added for LZO) failed: check the network and /etc/apt/sources.list*"
  fi
  lzo_work="$(mktemp -d)"
  ( cd "$lzo_work" && apt-get source -qq --download-only lzo2 ) >"$step_log" 2>&1 \
    || fail "$step_log" "downloading the sources of lzo2 failed: check that a deb-src line is enabled, then run 'apt-get source --download-only lzo2'"
  lzo_source="$(ls "$lzo_work"/lzo2_${LZO_VERSION}*.orig.tar.* 2>/dev/null | head -n1)"
  [ -n "$lzo_source" ] || fail "" "the lzo2 source package is not version $LZO_VERSION: this set-up expects Debian bookworm"
}

for target in $LEILAO_BUILD_TARGETS; do
  case "$target" in x86) triplet=i686-w64-mingw32 ;; x64) triplet=x86_64-w64-mingw32 ;; esac
  lzo_prefix="$CACHE_DIR/lzo-$LZO_VERSION-$triplet"
  [ -f "$lzo_prefix/lib/liblzo2.a" ] && [ -f "$lzo_prefix/include/lzo/lzo1x.h" ] && continue
  log "building LZO $LZO_VERSION for $triplet"
  fetch_lzo_source
  src="$(mktemp -d)"
  tar -xf "$lzo_source" -C "$src" --strip-components=1
  # The library alone, its C files compiled side by side the way LZO's own
  # build scripts for MinGW do (B/win32/mingw.bat): the configure script and
  # the example and test programs of "make" took minutes of a new machine's
  # set-up for each target. Built aside and moved in whole.
  rm -rf "$lzo_prefix" "$lzo_prefix.new"
  ( cd "$src" && mkdir obj &&
    printf '%s\n' src/*.c |
      xargs -P "$(nproc)" -n 1 sh -c '"$0" -O2 -Iinclude -I. -Isrc -c "$1" -o "obj/$(basename "$1" .c).o"' "$triplet-gcc" &&
    mkdir -p "$lzo_prefix.new/lib" "$lzo_prefix.new/include/lzo" &&
    "$triplet-ar" rcs "$lzo_prefix.new/lib/liblzo2.a" obj/*.o &&
    cp include/lzo/*.h "$lzo_prefix.new/include/lzo/" &&
    mv "$lzo_prefix.new" "$lzo_prefix" ) >"$step_log" 2>&1 \
    || fail "$step_log" "building LZO for $triplet failed (log above): is $triplet-gcc installed?"
  rm -rf "$src"
done

# ---------------------------------------------------------------- Wine prefixes
# One template per target; tools/env.sh clones it for each build folder.
# Bump when the template changes: every template and clone is then renewed.
PREFIX_VERSION=2
# A template is trusted only when it says it is ready at this version, really
# is of the target's architecture, holds the display settings (an older
# set-up could leave a 32-bit prefix marked ready where it never worked) and
# was made by the Wine installed now: Wine stamps a prefix with the time of
# its wine.inf and updates a prefix whose stamp differs. The clones, which
# share the template's program files (tools/env.sh), never update
# themselves: the template is made anew, and with it every clone.
prefix_ok() {
  local dir=$1 arch=$2 version stamp inf=/usr/share/wine/wine.inf
  [ -f "$dir/.leilao-ready" ] && read -r version _ <"$dir/.leilao-ready" || return 1
  [ "$version" = "$PREFIX_VERSION" ] && grep -qx "#arch=$arch" "$dir/system.reg" 2>/dev/null &&
    grep -q '"Managed"="N"' "$dir/user.reg" 2>/dev/null || return 1
  if [ -f "$inf" ]; then
    # (Wine ends the stamp with a carriage return and no line end.)
    stamp="$(tr -d '\r\n' <"$dir/.update-timestamp" 2>/dev/null)"
    [ "$stamp" = "$(stat -c %Y "$inf")" ] || return 1
  fi
}

make_prefix() {
  local target=$1 arch loader template
  case "$target" in
    x86) arch=win32 loader=/usr/lib/wine/wine template="$CACHE_DIR/wineprefix" ;;
    x64) arch=win64 loader=/usr/lib/wine/wine64 template="$CACHE_DIR/wineprefix-x64" ;;
  esac
  prefix_ok "$template" "$arch" && return 0
  [ -e "$template" ] && log "renewing the $target Wine prefix (the cached one is not a ready $arch prefix)"
  log "creating the $target Wine prefix (about 15 s)"
  # Built aside and swapped in whole: other runs may be cloning the template.
  local new="$template.new"
  rm -rf "$new"
  cat >"$CACHE_DIR/x11.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="N"

; A program that crashes ends at once instead of waiting in the debugger.
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"=""
"Auto"="0"
REG
  export WINEPREFIX="$new" WINEARCH="$arch" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export WINESERVER=/usr/lib/wine/wineserver64
  local what="creating the $target Wine prefix"
  local todo="run 'WINEPREFIX=$new WINEARCH=$arch xvfb-run -a $loader wineboot -i' to see why"
  xvfb-run -a "$loader" wineboot -i >"$step_log" 2>&1 || fail "$step_log" "$what failed: $todo"
  "$WINESERVER" -w || true
  grep -qx "#arch=$arch" "$new/system.reg" 2>/dev/null || fail "$step_log" "$what gave no $arch registry: $todo"
  mkdir -p "$new/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf "$new/drive_c/windows/Fonts/" \
    || fail "" "copying Wine's fonts into the prefix failed: run 'sudo apt-get install --reinstall fonts-wine'"
  "$loader" regedit /S "$CACHE_DIR/x11.reg" >"$step_log" 2>&1 \
    || fail "$step_log" "writing the display settings into the $target prefix failed: $todo"
  "$WINESERVER" -w || true
  grep -q '"Managed"="N"' "$new/user.reg" \
    || fail "$step_log" "the display settings did not reach the $target prefix's registry: $todo"
  echo "$PREFIX_VERSION $(date +%s)" >"$new/.leilao-ready"
  rm -rf "$template.old"
  if [ -d "$template" ]; then mv "$template" "$template.old"; fi
  mv "$new" "$template"
  rm -rf "$template.old"
  unset WINEPREFIX WINEARCH
}

for target in $LEILAO_TARGETS; do
  make_prefix "$target"
done

# Each build folder's clones of a template (its own, its test lanes', the
# client's; a few MB apiece beside the template, tools/env.sh): those whose
# build folder is gone (a deleted checkout or worktree) go.
for owner in "$CACHE_DIR"/prefixes/*/.leilao-owner; do
  [ -f "$owner" ] || continue
  read -r build_dir <"$owner" || continue
  if [ -n "$build_dir" ] && [ ! -d "$build_dir" ]; then
    rm -rf "$(dirname "$owner")" "$(dirname "$owner").lock"
  fi
done

log "ready for $LEILAO_TARGETS (cache: $CACHE_DIR)"
