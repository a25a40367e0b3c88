#!/usr/bin/env bash
# Runs a command with a display and a live wineserver of its own:
#   tools/with-display.sh COMMAND [ARGS...]
# for the target LEILAO_TARGET names (x64 by default; see tools/env.sh).
# Uses the caller's DISPLAY when LEILAO_USE_DISPLAY=1 and one is set; otherwise
# starts a private Xvfb (24-bit) on a free display number. The wineserver of
# this build folder's prefix stays up for the whole command, so the test
# programs do not each pay for starting it. Both are stopped on exit.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
leilao_ensure_prefix

xvfb_pid=""
cleanup() {
  "${WINESERVER:-wineserver}" -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  [ -n "${fifo_dir:-}" ] && rm -rf "$fifo_dir"
}
trap cleanup EXIT INT TERM

if [ "${LEILAO_USE_DISPLAY:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then
  :
else
  fifo_dir="$(mktemp -d)"
  mkfifo "$fifo_dir/fd"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo_dir/fd" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 20 num <"$fifo_dir/fd" || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$num"
fi

"${WINESERVER:-wineserver}" -p
# Start Wine's own services now, detached from our output: a service started
# by the first test program would inherit its pipes and keep CTest waiting.
"$LEILAO_WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
"$@"
