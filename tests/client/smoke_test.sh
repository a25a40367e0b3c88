#!/usr/bin/env bash
# Black-box smoke test of the real program: leilao.exe under Wine against the
# simulated server, the logon typed with xdotool, the room chosen, the main
# window after the load captured into the screenshot folder, then one bid
# typed into the real bid dialog and its echo from the server checked.
#   smoke_test.sh CLIENT_EXE SERVER_EXE SCENARIO SHOT_DIR [PART]
# PART (two CTest tests, each a session of its own after the logon, the
# rooms and the load): bid, the bid; bars, the bids list's menu and the
# history bar floated and docked by a drag, no bid; none, both.
# Exit 77 (skipped) only when xdotool is missing.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"

if ! command -v xdotool >/dev/null; then
  echo "SKIP: xdotool is not installed"
  exit 77
fi
[ $# -eq 4 ] || [ $# -eq 5 ] || { echo "usage: $0 CLIENT_EXE SERVER_EXE SCENARIO SHOT_DIR [bid|bars]"; exit 2; }
client=$1 server=$2 scenario=$3 part=${5:-}
case "$part" in "" | bid) suffix="" ;; bars) suffix=-bars ;; *) echo "unknown part: $part"; exit 2 ;; esac
shots=$4/smoke$suffix

if [ -z "${DISPLAY:-}" ]; then
  echo "FAIL: no display (run the tests through tools/with-display.sh)"
  exit 1
fi

fail() {
  echo "FAIL: $*"
  for f in "$shots"/*.log; do [ -f "$f" ] && { echo "--- $f"; tail -20 "$f" | python3 "$root/tools/from-cp1252.py"; }; done
  exit 1
}

# The server listens on this checkout's loopback network (127.N.x.y, set by
# the build for every test), so that another checkout's tests never meet it.
if [ -n "${LEILAO_LOOPBACK_NET:-}" ]; then
  own_scenario=$(mktemp --suffix=.scenario)
  trap 'rm -f "$own_scenario"' EXIT
  sed "s/\(address=127\.\)[0-9]*\./\1$LEILAO_LOOPBACK_NET./" "$scenario" >"$own_scenario"
  scenario=$own_scenario
fi

# Each step of the scripted session waits for its effect within a bound of
# its own and names itself when the effect does not come (the auto-hide tour
# of ./run.sh is left out). The whole session is bounded too, so that a hang
# the steps do not see fails the test, naming the step it was in, rather than
# stalling the run. Alone it takes about 30 seconds; on a machine whose cores
# are all busy, several times that: the bound leaves room for both.
LEILAO_DRIVE_SHORT=1 LEILAO_DRIVE_PART=$part timeout 400 "$root/tools/run-client.sh" --drive "$client" "$server" "$scenario" "$shots"
status=$?
if [ "$status" -eq 124 ]; then
  fail "the scripted session did not complete within 400 s; it was in step $(cat "$shots/.step" 2>/dev/null || echo "(none)")"
elif [ "$status" -ne 0 ]; then
  fail "the scripted session did not complete: $(grep FAILED "$shots/steps.txt" 2>/dev/null | tail -1)"
fi

main="$shots/03-main.png"
[ -s "$main" ] || fail "no screenshot of the main window"
cp "$main" "$4/smoke$suffix-main.png"

# The server accepted the room choice only if the lots arrived: the selected
# row of the lots list is painted yellow, and the lots' states in colour.
count() {
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}
yellow=$(count "$main" "rgb(255,255,0)")
green=$(count "$main" "rgb(0,128,0)")
echo "selected-row pixels: $yellow, 'Em negociação' pixels: $green"
[ "${yellow:-0}" -gt 500 ] || fail "the lots list shows no selected row (no lots loaded)"
[ "${green:-0}" -gt 20 ] || fail "no lot state painted"

if [ "$part" = bars ]; then
  echo "PASS: the bids list's menu, the history bar floated and docked by a drag; the main window in $4/smoke-bars-main.png"
  exit 0
fi

# The bid: the demo user's client (row "ABC123" of the bids list, drawn in
# the own-bid blue) bids 1.200,00, above the best bid; once the server has
# echoed it the row is the best one, drawn red with the mark, and no own-bid
# blue is left on the screen.
live="$shots/04-live.png" placed="$shots/07-bid-placed.png"
[ -s "$placed" ] || fail "no screenshot after the bid"
cp "$placed" "$4/smoke$suffix-bid.png"
blue_before=$(count "$live" "rgb(0,0,255)")
blue_after=$(count "$placed" "rgb(0,0,255)")
echo "own-bid blue pixels before the bid: $blue_before, after: $blue_after"
[ "${blue_before:-0}" -gt 50 ] || fail "the user's own bid is not shown before the bid"
[ "${blue_after:-0}" -lt $(( blue_before / 4 )) ] || fail "the bid did not come back from the server as the best bid"
echo "PASS: screenshots of the main window in $4/smoke$suffix-main.png and after the bid in $4/smoke$suffix-bid.png"
