#!/usr/bin/env bash
# Idempotent set-up of everything the build and the tests need on a Debian machine:
# system packages, the cross-built LZO library, GoogleTest and a Wine prefix.
# Safe to run again: what is already there is skipped, so a warm machine takes seconds.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE_DIR="${AUCTION_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/leilao-build}"
mkdir -p "$CACHE_DIR"

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

log() { printf '[setup] %s\n' "$*" >&2; }

# ---------------------------------------------------------------- packages
packages=(g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
          wine wine32:i386 fonts-wine xvfb xauth cmake ninja-build ccache
          googletest dpkg-dev xdotool imagemagick x11-utils fonts-liberation)

need_i386=0
dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "$need_i386" = 1 ] || [ ${#missing[@]} -gt 0 ]; then
  [ "$need_i386" = 1 ] && { log "adding the i386 architecture"; $SUDO dpkg --add-architecture i386; }
  log "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The posix-thread variant of the cross compiler is the one std::thread needs.
for tool in i686-w64-mingw32-gcc i686-w64-mingw32-g++; do
  if [ -x "/usr/bin/$tool-posix" ] && [ "$(readlink -f /usr/bin/$tool)" != "$(readlink -f /usr/bin/$tool-posix)" ]; then
    $SUDO update-alternatives --set "$tool" "/usr/bin/$tool-posix" >/dev/null 2>&1 || true
  fi
done

# ---------------------------------------------------------------- LZO for the target
LZO_VERSION=2.10
LZO_PREFIX="$CACHE_DIR/lzo-$LZO_VERSION-i686-w64-mingw32"
if [ ! -f "$LZO_PREFIX/lib/liblzo2.a" ]; then
  log "building LZO $LZO_VERSION for i686-w64-mingw32"
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        | $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    else
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
    $SUDO apt-get update -qq
  fi
  work="$(mktemp -d)"
  ( cd "$work" && apt-get source -qq --download-only lzo2 >/dev/null 2>&1 || apt-get source -qq lzo2 >/dev/null )
  tarball="$(ls "$work"/lzo2_${LZO_VERSION}*.orig.tar.* | head -n1)"
  mkdir -p "$work/src"
  tar -xf "$tarball" -C "$work/src" --strip-components=1
  ( cd "$work/src" && ./configure --host=i686-w64-mingw32 --prefix="$LZO_PREFIX" \
        --disable-shared --enable-static CC=i686-w64-mingw32-gcc CFLAGS="-O2" >/dev/null \
    && make -j"$(nproc)" >/dev/null && make install >/dev/null )
  rm -rf "$work"
fi

# ---------------------------------------------------------------- Wine prefix
export WINEPREFIX="$CACHE_DIR/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
# Bump when the template changes: every build folder's clone is then renewed.
PREFIX_VERSION=2
if [ "$(cat "$WINEPREFIX/.leilao-ready" 2>/dev/null)" != "$PREFIX_VERSION" ]; then
  log "creating the Wine prefix (about 15 s)"
  # Built aside and swapped in whole: other runs may be cloning the template.
  final_prefix="$WINEPREFIX"
  export WINEPREFIX="$CACHE_DIR/wineprefix.new"
  rm -rf "$WINEPREFIX"
  WINEDLLOVERRIDES="mscoree,mshtml=" xvfb-run -a wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  cat > "$CACHE_DIR/x11.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="N"

; A program that crashes ends at once instead of waiting in the debugger.
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"=""
"Auto"="0"
REG
  wine regedit /S "$CACHE_DIR/x11.reg" >/dev/null 2>&1 || true
  wineserver -w || true
  echo "$PREFIX_VERSION" > "$WINEPREFIX/.leilao-ready"
  rm -rf "$final_prefix.old"
  [ -d "$final_prefix" ] && mv "$final_prefix" "$final_prefix.old"
  mv "$WINEPREFIX" "$final_prefix"
  rm -rf "$final_prefix.old"
  export WINEPREFIX="$final_prefix"
fi

log "ready (cache: $CACHE_DIR)"
