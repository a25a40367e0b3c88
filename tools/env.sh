# Source this file: the environment of the build and of the Wine runs.
#   LEILAO_BUILD_DIR  the build folder (default: build/ in the checkout)
# Every build folder gets its own Wine prefix, cloned from the template that
# tools/setup.sh made, so runs from several checkouts on one machine never
# share a registry or a wineserver.
_leilao_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export LEILAO_ROOT="$_leilao_root"
export LEILAO_CACHE_DIR="${AUCTION_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/leilao-build}"
export LEILAO_BUILD_DIR="${LEILAO_BUILD_DIR:-$_leilao_root/build}"
case "$LEILAO_BUILD_DIR" in /*) ;; *) LEILAO_BUILD_DIR="$PWD/$LEILAO_BUILD_DIR" ;; esac
export LZO_ROOT="$LEILAO_CACHE_DIR/lzo-2.10-i686-w64-mingw32"
_leilao_key="$(printf '%s' "$LEILAO_BUILD_DIR" | md5sum | cut -c1-12)"
export WINEPREFIX="$LEILAO_CACHE_DIR/prefixes/$_leilao_key"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset _leilao_root _leilao_key

# Clones the template prefix for this build folder when it has none yet.
leilao_ensure_prefix() {
  if [ "$(cat "$WINEPREFIX/.leilao-ready" 2>/dev/null)" != "$(cat "$LEILAO_CACHE_DIR/wineprefix/.leilao-ready" 2>/dev/null)" ]; then
    mkdir -p "$LEILAO_CACHE_DIR/prefixes"
    rm -rf "$WINEPREFIX.tmp"
    cp -a --reflink=auto "$LEILAO_CACHE_DIR/wineprefix" "$WINEPREFIX.tmp"
    rm -rf "$WINEPREFIX"
    mv "$WINEPREFIX.tmp" "$WINEPREFIX"
  fi
}
