#!/usr/bin/env bash
# Runs a command with a display and a live wineserver of its own:
#   tools/with-display.sh COMMAND [ARGS...]
# for the target LEILAO_TARGET names (x64 by default; see tools/env.sh).
# Uses the caller's DISPLAY when LEILAO_USE_DISPLAY=1 and one is set; otherwise
# starts a private Xvfb (24-bit) on a free display number. The wineserver of
# this build folder's prefix stays up for the whole command, so the test
# programs do not each pay for starting it. Both are stopped on exit.
#
# Lanes, for test programs that run side by side: with LEILAO_TEST_LANES=N it
# makes N lanes, each with a private Xvfb display and a Wine prefix of its own
# (the build folder's prefix or a clone of the template at $WINEPREFIX-lane<k>,
# which shares only the template's program files: tools/env.sh
# leilao_ensure_prefix; tools/check-prefix-isolation.sh checks it)
# served by its own wineserver, so that the focus,
# activation, capture, clipboard and registry of one program never meet
# another's. It exports LEILAO_LANE_<i>_DISPLAY and LEILAO_LANE_<i>_PREFIX
# (lane 0 is also the plain DISPLAY and WINEPREFIX) and writes the CTest
# resource file $LEILAO_BUILD_DIR/test-lanes.json with one "lanes" slot per
# lane: "ctest -jN --resource-spec-file" that file hands each test (they ask
# for RESOURCE_GROUPS lanes:1) a lane of its own, and tools/test-lane.sh,
# which every test runs through, moves into it.
#
# Each prefix is this command's alone while it runs (a lock beside it): a
# second command on the same build folder at the same time (./run.sh
# --gallery or a benchmark beside the tests) takes the next free one, since
# the wineserver -k that ends a command ends every program of its prefixes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

lanes="${LEILAO_TEST_LANES:-1}"
case "$lanes" in '' | *[!0-9]* | 0) echo "tools/with-display.sh: LEILAO_TEST_LANES must be a number from 1" >&2; exit 2 ;; esac
if [ "${LEILAO_USE_DISPLAY:-0}" = 1 ] && [ -n "${DISPLAY:-}" ] && [ "$lanes" -gt 1 ]; then
  echo "tools/with-display.sh: lanes need displays of their own; LEILAO_USE_DISPLAY=1 gives one" >&2
  exit 2
fi

prefixes=() xvfb_pids=() fifo_dir=""
cleanup() {
  local p pid
  for p in "${prefixes[@]}"; do WINEPREFIX="$p" "${WINESERVER:-wineserver}" -k >/dev/null 2>&1 || true; done
  for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${xvfb_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "$fifo_dir" ] && rm -rf "$fifo_dir"
}
trap cleanup EXIT INT TERM

# Starts a private Xvfb; prints its display (":N").
start_xvfb() {
  local fifo="$fifo_dir/fd$1" num
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pids+=($!)
  read -r -t 20 num <"$fifo" || { echo "Xvfb did not start" >&2; return 1; }
  printf ':%s' "$num"
}

# Takes the first free prefix of the build folder's, $WINEPREFIX-lane1,
# -lane2, ... (taken_prefix): its lock stays held while this shell or a
# program it started (its wineserver included) lives.
base_prefix="$WINEPREFIX"
next_pool_index=0
take_free_prefix() {
  local prefix fd
  while :; do
    if [ "$next_pool_index" = 0 ]; then prefix="$base_prefix"; else prefix="$base_prefix-lane$next_pool_index"; fi
    next_pool_index=$((next_pool_index + 1))
    mkdir -p "$(dirname "$prefix")"
    exec {fd}>"$prefix.lock"
    if flock -n "$fd"; then
      taken_prefix=$prefix
      return 0
    fi
    exec {fd}>&-
  done
}

fifo_dir="$(mktemp -d)"
# The clones share the template's program files by hard links: a program
# that writes over one of them (a copy over an existing file) writes into the
# template and every other clone. The files are checked before the lanes
# start and after the command; a write fails the command, and the template
# is made anew by the next set-up (tools/setup.sh, which test.sh runs
# first), its clones with it.
template_state="$fifo_dir/template-files"
leilao_template_files_state >"$template_state"
for ((i = 0; i < lanes; i++)); do
  take_free_prefix
  prefix=$taken_prefix
  leilao_ensure_prefix "$prefix"
  prefixes+=("$prefix")
  if [ "$i" = 0 ] && [ "${LEILAO_USE_DISPLAY:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then
    display="$DISPLAY"
  else
    # Not in a command substitution: the Xvfb's id must stay in this shell.
    start_xvfb "$i" >"$fifo_dir/display$i"
    display="$(cat "$fifo_dir/display$i")"
    # A resource database on the display: without one (no RESOURCE_MANAGER
    # and no ~/.Xdefaults) Xlib caches none, and Wine's every font
    # realization reads the resource files again (two failed opens and a
    # uname each time, thousands a test program). The resource is inert.
    DISPLAY="$display" xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "leilao.display: private"
  fi
  export "LEILAO_LANE_${i}_DISPLAY=$display" "LEILAO_LANE_${i}_PREFIX=$prefix"
done

# Every lane's wineserver stays up, and Wine's own services start now,
# detached from our output: a service started by the first test program would
# inherit its pipes and keep CTest waiting. The lanes start side by side.
start_pids=()
for ((i = 0; i < lanes; i++)); do
  display_var="LEILAO_LANE_${i}_DISPLAY"
  (
    export WINEPREFIX="${prefixes[$i]}" DISPLAY="${!display_var}"
    "${WINESERVER:-wineserver}" -p
    "$LEILAO_WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
  ) &
  start_pids+=($!)
done
for pid in "${start_pids[@]}"; do wait "$pid"; done

export DISPLAY="$LEILAO_LANE_0_DISPLAY" WINEPREFIX="$LEILAO_LANE_0_PREFIX"
# (LEILAO_NO_LANES_FILE=1: lanes for the command alone, such as a test's
# inside a CTest run, which leaves the run's own file as it is.)
if [ -n "${LEILAO_TEST_LANES:-}" ] && [ "${LEILAO_NO_LANES_FILE:-0}" != 1 ]; then
  mkdir -p "$LEILAO_BUILD_DIR"
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"lanes": ['
    for ((i = 0; i < lanes; i++)); do
      [ "$i" = 0 ] || printf ', '
      printf '{"id": "%d", "slots": 1}' "$i"
    done
    printf ']}]}\n'
  } >"$LEILAO_BUILD_DIR/test-lanes.json"
fi

status=0
"$@" || status=$?
written="$(leilao_template_files_changed "$template_state")"
if [ -n "$written" ]; then
  echo "tools/with-display.sh: the command wrote into program files of the Wine prefix template $LEILAO_PREFIX_TEMPLATE, which every clone shares by hard links; the next set-up (tools/setup.sh) makes it anew. The files:" >&2
  sed 's/^/  /' <<<"$written" | head -20 >&2
  rm -f "$LEILAO_PREFIX_TEMPLATE/.leilao-ready"
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
