#!/usr/bin/env bash
# Sets up what is missing, builds the program and starts it under Wine:
#   ./run.sh                 the x64 program
#   ./run.sh --target x86    the 32-bit one (where 32-bit programs run)
#   ./run.sh --gallery       instead of the program, the theme gallery: one PNG
#                            per group of skin images, written to
#                            build/<target>/screenshots/theme/
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
target=x64
gallery=0
while [ $# -gt 0 ]; do
  case "$1" in
    --target)
      [ $# -ge 2 ] || { echo "usage: $0 [--target x64|x86] [--gallery]" >&2; exit 2; }
      target=$2
      shift 2
      ;;
    --gallery) gallery=1; shift ;;
    *) break ;;
  esac
done
case "$target" in
  x64 | x86) ;;
  *) echo "run.sh: unknown target $target (x64 or x86)" >&2; exit 2 ;;
esac

bash tools/setup.sh
source tools/targets.sh
leilao_probe_targets
case " $LEILAO_TARGETS " in
  *" $target "*) ;;
  *) echo "run.sh: cannot start the $target program here: $LEILAO_SKIPPED_WHY" >&2; exit 1 ;;
esac

export LEILAO_TARGET=$target
unset LEILAO_BUILD_DIR
source tools/env.sh
if [ "$gallery" = 1 ]; then
  leilao_build --target theme_gallery
  shots="$LEILAO_BUILD_DIR/screenshots/theme"
  mkdir -p "$shots"
  # The gallery names the files it writes as Windows paths (Z:\...): shown
  # here, in its list and in its error messages alike, as the Linux paths
  # they are.
  to_linux_paths() { sed 's|Z:\\|/|g; s|\\|/|g'; }
  tools/with-display.sh "$LEILAO_WINE" "$LEILAO_BUILD_DIR/tools/theme-gallery/theme_gallery.exe" \
    "$(printf 'Z:%s' "$shots" | tr / '\\')" 2> >(to_linux_paths >&2) | to_linux_paths
  status=${PIPESTATUS[0]}
  wait
  exit "$status"
fi
# Only what the session runs: the client, the simulated server and the
# window list the scripted steps read (the tests build with ./test.sh).
leilao_build --target leilao simserver_exe window_probe
exec tools/run-client.sh "$@"
