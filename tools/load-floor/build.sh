#!/usr/bin/env bash
# Builds the load floor library (load_floor.c beside this script) for the
# build machine, once per version of its source, and prints its path:
#   tools/load-floor/build.sh [FOLDER]
# FOLDER defaults to the set-up's cache folder (~/.cache/leilao-build).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
folder="${1:-${LEILAO_CACHE_DIR:-${AUCTION_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/leilao-build}}}"
source_file="$here/load_floor.c"
sum="$(sha256sum "$source_file" | cut -c1-16)"
library="$folder/load-floor-$sum.so"
if [ ! -f "$library" ]; then
  mkdir -p "$folder"
  cc -O2 -Wall -Wextra -Werror -shared -fPIC -o "$library.new.$$" "$source_file" -ldl -lm
  mv -f "$library.new.$$" "$library"
fi
printf '%s\n' "$library"
