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
  exec tools/with-display.sh "$LEILAO_WINE" "$LEILAO_BUILD_DIR/tools/theme-gallery/theme_gallery.exe" \
    "$(printf 'Z:%s' "$shots" | tr / '\\')"
fi
leilao_build
exec tools/run-client.sh "$@"
