#!/usr/bin/env bash
# Runs markup_check over the HTML documents this machine carries in its
# package documentation (/usr/share/doc, /usr/share/gtk-doc, and the
# manuals of the tools installed under /usr/lib/node_modules and
# /usr/share/gettext), for the target LEILAO_TARGET names (x64 by default):
#   tools/markup-check/check-machine-documents.sh [OUTPUT]
# Build the program first (leilao_build --target markup_check). The report
# goes to OUTPUT (default: $LEILAO_BUILD_DIR/markup-check.txt); its last
# lines are the counts. Not a test: every machine carries other documents.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../env.sh"
output="${1:-$LEILAO_BUILD_DIR/markup-check.txt}"
list="$LEILAO_BUILD_DIR/markup-check-documents.txt"
find /usr/share/doc /usr/share/gtk-doc /usr/share/gettext /usr/lib/node_modules \
  -type f \( -name '*.htm' -o -name '*.html' \) 2>/dev/null | sort >"$list"
echo "$(wc -l <"$list") documents" >&2
"$LEILAO_ROOT/tools/with-display.sh" "$LEILAO_WINE" "$LEILAO_BUILD_DIR/tools/markup_check.exe" "@$list" >"$output"
tail -n 12 "$output"
