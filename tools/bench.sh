#!/usr/bin/env bash
# Builds the benchmarks (bench/) where needed and runs them, for every target
# this machine runs (x86 and x64, or x64 alone), printing each program's
# figures as they come, in UTF-8:
#   tools/bench.sh              every benchmark
#   tools/bench.sh NAME...      only these (e.g. auction_session_bench)
# Benchmarks are programs, not tests: their figures are ratios and times of
# one run on this machine, read by people.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Internal entry, under tools/with-display.sh: runs the listed programs.
if [ "${1:-}" = --run ]; then
  shift
  status=0
  for exe in "$@"; do
    echo "-- $(basename "$exe" .exe)"
    "$LEILAO_WINE" "$exe" </dev/null || { echo "-- $(basename "$exe" .exe) failed (status $?)"; status=1; }
  done
  exit $status
fi

bash "$here/setup.sh"
source "$here/targets.sh"
leilao_probe_targets

status=0
for target in $LEILAO_TARGETS; do
  export LEILAO_TARGET=$target
  unset LEILAO_BUILD_DIR
  source "$here/env.sh"
  echo "== $target"
  leilao_build --target benchmarks >/dev/null || { echo "== $target: the benchmarks do not build"; status=1; continue; }
  programs=()
  while read -r exe; do
    name="$(basename "$exe" .exe)"
    if [ $# -eq 0 ] || printf '%s\n' "$@" | grep -qx "$name"; then programs+=("$exe"); fi
  done <"$LEILAO_BUILD_DIR/bench/benchmarks.txt"
  [ ${#programs[@]} -gt 0 ] || { echo "== no benchmark named $*" >&2; exit 2; }
  "$here/with-display.sh" "$here/bench.sh" --run "${programs[@]}" 2>&1 | python3 "$here/from-cp1252.py" ||
    status=1
done
[ -z "$LEILAO_SKIPPED_WHY" ] || echo "== $LEILAO_SKIPPED_WHY"
exit $status
