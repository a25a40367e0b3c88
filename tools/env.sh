# Source this file: the environment of the build and of the Wine runs of one target.
#   LEILAO_TARGET      x64 (default) or x86
#   LEILAO_BUILD_ROOT  the folder of the build folders (default: build/ in the checkout)
#   LEILAO_BUILD_DIR   the target's build folder (default: $LEILAO_BUILD_ROOT/$LEILAO_TARGET)
#   LEILAO_BUILD_JOBS  parallel compile jobs of leilao_build (default: the number of cores)
# Sets the target's toolchain file, LZO, Wine loader (LEILAO_WINE) and Wine
# prefix. Every build folder gets its own Wine prefix, cloned from the
# target's template that tools/setup.sh made, so runs from several checkouts
# on one machine never share a registry or a wineserver.
_leilao_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export LEILAO_ROOT="$_leilao_root"
export LEILAO_CACHE_DIR="${AUCTION_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/leilao-build}"
export LEILAO_TARGET="${LEILAO_TARGET:-x64}"
case "$LEILAO_TARGET" in
  x86)
    export LEILAO_TRIPLET=i686-w64-mingw32
    export LEILAO_TOOLCHAIN_FILE="$_leilao_root/cmake/toolchain-i686-mingw32.cmake"
    export WINEARCH=win32
    # The 32-bit loader; /usr/bin/wine is it wherever 32-bit Wine is installed.
    export LEILAO_WINE=wine
    # The template of the 32-bit prefix keeps the folder name it always had.
    export LEILAO_PREFIX_TEMPLATE="$LEILAO_CACHE_DIR/wineprefix"
    ;;
  x64)
    export LEILAO_TRIPLET=x86_64-w64-mingw32
    export LEILAO_TOOLCHAIN_FILE="$_leilao_root/cmake/toolchain-x86_64-mingw32.cmake"
    export WINEARCH=win64
    # The 64-bit loader by its own name: /usr/bin/wine starts the 32-bit one
    # whenever 32-bit Wine is installed, even where it cannot run.
    if [ -x /usr/lib/wine/wine64 ]; then export LEILAO_WINE=/usr/lib/wine/wine64; else export LEILAO_WINE=wine64; fi
    export LEILAO_PREFIX_TEMPLATE="$LEILAO_CACHE_DIR/wineprefix-x64"
    ;;
  *)
    echo "tools/env.sh: unknown target LEILAO_TARGET=$LEILAO_TARGET (x64 or x86)" >&2
    return 1
    ;;
esac
# The 64-bit wineserver serves both loaders and runs on every machine.
if [ -x /usr/lib/wine/wineserver64 ]; then export WINESERVER=/usr/lib/wine/wineserver64; fi
export LEILAO_BUILD_ROOT="${LEILAO_BUILD_ROOT:-$_leilao_root/build}"
case "$LEILAO_BUILD_ROOT" in /*) ;; *) LEILAO_BUILD_ROOT="$PWD/$LEILAO_BUILD_ROOT" ;; esac
# A build folder this file chose itself for another target (sourced again in
# the same shell with another LEILAO_TARGET) is chosen anew; one the caller
# set stays.
if [ -n "${LEILAO_BUILD_DIR:-}" ] && [ "$LEILAO_BUILD_DIR" = "${LEILAO_DERIVED_BUILD_DIR:-}" ]; then
  unset LEILAO_BUILD_DIR
fi
export LEILAO_BUILD_DIR="${LEILAO_BUILD_DIR:-$LEILAO_BUILD_ROOT/$LEILAO_TARGET}"
export LEILAO_DERIVED_BUILD_DIR="$LEILAO_BUILD_ROOT/$LEILAO_TARGET"
case "$LEILAO_BUILD_DIR" in /*) ;; *) LEILAO_BUILD_DIR="$PWD/$LEILAO_BUILD_DIR" ;; esac
export LZO_ROOT="$LEILAO_CACHE_DIR/lzo-2.10-$LEILAO_TRIPLET"
_leilao_key="$(printf '%s' "$LEILAO_BUILD_DIR" | md5sum | cut -c1-12)"
export WINEPREFIX="$LEILAO_CACHE_DIR/prefixes/$_leilao_key-$LEILAO_TARGET"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset _leilao_root _leilao_key

# Clones the target's template prefix for this build folder (or into the
# prefix folder given, such as a test lane's) when it has none yet, when the
# template was renewed since, or when it is a clone of an older layout.
#
# A clone shares the template's program files (DLLs, programs, drivers, code
# pages, fonts: 99% of its 0.6-1.3 GB) by hard links, and has its own copy
# of every other file: the registry files, ini files and whatever a program
# writes. Wine writes the registry and ini files in place, so they are
# never shared; it only reads the program files, except when it updates a
# prefix after an upgrade of Wine itself, which would rewrite them in place
# for every clone and the template at once: the clones' updates are
# disabled (.update-timestamp "disable"), and tools/setup.sh renews the
# template instead. A clone takes a few MB, so a build folder's prefix and
# its 16 test lanes fit beside the template. Where the cache cannot hold hard
# links (another file system) the clone is a whole copy.
LEILAO_PREFIX_CLONE_LAYOUT="linked 3"
# The program files a clone shares, as find -iregex takes them.
LEILAO_PREFIX_SHARED_FILES='.*\.\(dll\|exe\|drv\|sys\|nls\|ocx\|acm\|cpl\|tlb\|ds\|vxd\|ax\|com\|msstyles\|ttf\|ttc\|otf\|fon\)'
leilao_ensure_prefix() {
  local prefix="${1:-$WINEPREFIX}"
  if [ ! -f "$LEILAO_PREFIX_TEMPLATE/.leilao-ready" ]; then
    echo "tools/env.sh: there is no $LEILAO_TARGET Wine prefix yet; run tools/setup.sh" >&2
    return 1
  fi
  if [ "$(cat "$prefix/.leilao-ready" 2>/dev/null)" != "$(cat "$LEILAO_PREFIX_TEMPLATE/.leilao-ready")" ] ||
    [ "$(cat "$prefix/.leilao-clone" 2>/dev/null)" != "$LEILAO_PREFIX_CLONE_LAYOUT" ]; then
    mkdir -p "$(dirname "$prefix")"
    rm -rf "$prefix.tmp"
    leilao_clone_prefix "$LEILAO_PREFIX_TEMPLATE" "$prefix.tmp" || return 1
    # The build folder it serves: tools/setup.sh removes the clones of
    # folders that are gone.
    printf '%s\n' "$LEILAO_BUILD_DIR" >"$prefix.tmp/.leilao-owner"
    rm -rf "$prefix"
    mv "$prefix.tmp" "$prefix"
  fi
}

# Makes folder $2 a clone of the prefix $1 (see leilao_ensure_prefix).
leilao_clone_prefix() {
  local from=$1 to=$2
  if cp -al "$from" "$to" 2>/dev/null; then
    # Every file but the program files becomes the clone's own.
    (cd "$from" && find . -type f ! -iregex "$LEILAO_PREFIX_SHARED_FILES" \
      -exec sh -c 'to=$1; shift; for f; do cp -p --remove-destination "$f" "$to/$f" || exit 1; done' sh "$to" {} +) ||
      return 1
  else
    rm -rf "$to"
    cp -a --reflink=auto "$from" "$to" || return 1
  fi
  # The user folders (Desktop, Documents, Music, ..., and deeper ones such
  # as AppData/Roaming/Microsoft/Windows/Templates) the template links to
  # the home directory become folders of the clone's own: through the links
  # every lane, and the user, would see what a test writes there. Every link
  # under drive_c that leads out of the clone is replaced. Wine makes such
  # a link only where the folder is missing, so the folders stay.
  local link
  while IFS= read -r link; do
    rm -f "$to/$link" && mkdir "$to/$link" || return 1
  done < <(leilao_prefix_outward_links "$to")
  rm -f "$to/.update-timestamp"
  printf 'disable\n' >"$to/.update-timestamp"
  printf '%s\n' "$LEILAO_PREFIX_CLONE_LAYOUT" >"$to/.leilao-clone"
}

# The links under the prefix's drive_c ($1) that lead out of the prefix (a
# new prefix links the user folders to the home directory), one a line,
# relative to the prefix. The drives of dosdevices (z: is /) are left alone.
leilao_prefix_outward_links() {
  local prefix link
  prefix="$(cd "$1" && pwd -P)" || return 1
  [ -d "$prefix/drive_c" ] || return 0
  while IFS= read -r -d '' link; do
    case "$(readlink -m "$prefix/$link")" in
    "$prefix"/*) ;;
    *) printf '%s\n' "$link" ;;
    esac
  done < <(cd "$prefix" && find drive_c -type l -print0)
}

# The state of the template's program files, one line each (size, time of
# the last write, path), after a first line with the template's ready
# stamp. A clone shares these files by hard links, so a program that writes
# over one in a clone (a copy over an existing file, as "copy /y" or
# CopyFileA do: they write into the file in place and give it the source's
# time) writes into the template and every clone: its line changes.
leilao_template_files_state() {
  local template="${1:-$LEILAO_PREFIX_TEMPLATE}"
  printf 'ready %s\n' "$(cat "$template/.leilao-ready" 2>/dev/null)"
  (cd "$template" 2>/dev/null && find . -type f -iregex "$LEILAO_PREFIX_SHARED_FILES" -printf '%s %T@ %p\n' | LC_ALL=C sort -k3)
}

# Given a state leilao_template_files_state printed before (file $1), prints
# the program files of the template ($2, the target's by default) that
# were written, added or removed since; nothing when the template was made
# anew meanwhile (tools/setup.sh) or is unchanged.
leilao_template_files_changed() {
  local before=$1 template="${2:-$LEILAO_PREFIX_TEMPLATE}" now
  now="$(leilao_template_files_state "$template")"
  [ "$(head -n 1 "$before")" = "$(head -n 1 <<<"$now")" ] || return 0
  { diff <(tail -n +2 "$before") <(tail -n +2 <<<"$now") || true; } | sed -n 's/^[<>] [^ ]* [^ ]* \.\///p' |
    LC_ALL=C sort -u
}

# Configures the target's build folder when it needs it and builds it;
# arguments go to "cmake --build" (e.g. --target benchmarks). A folder
# configured before with the same toolchain and LZO is not configured again:
# its build files run CMake themselves when a CMakeLists.txt or another
# input of the configuration changed.
leilao_build() {
  if ! leilao_configured; then
    cmake -S "$LEILAO_ROOT" -B "$LEILAO_BUILD_DIR" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$LEILAO_TOOLCHAIN_FILE" -DLZO_ROOT="$LZO_ROOT" >/dev/null || return 1
  fi
  cmake --build "$LEILAO_BUILD_DIR" -j"${LEILAO_BUILD_JOBS:-$(nproc)}" "$@"
}

# True when the build folder has its build files, made for this checkout
# with the target's toolchain and LZO.
leilao_configured() {
  local cache="$LEILAO_BUILD_DIR/CMakeCache.txt"
  [ -f "$LEILAO_BUILD_DIR/build.ninja" ] && [ -f "$cache" ] || return 1
  grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$LEILAO_ROOT" "$cache" &&
    grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$LEILAO_TOOLCHAIN_FILE" "$cache" &&
    grep -qE "^LZO_ROOT:[A-Z]+=$LZO_ROOT\$" "$cache"
}
