#!/usr/bin/env bash
# Starts the simulated auction server with the demo scenario and the auction
# client under Wine, pointed at it through the client's "ServerName" setting.
#
#   tools/run-client.sh        (./run.sh calls it once everything is built)
#
# With a display (DISPLAY set) the client opens there and you log on yourself
# (user 1001, password lance123). Without one, a private Xvfb is started, a
# short session is driven with xdotool (logon typed, rooms chosen, the load,
# the live events, one bid through the ribbon and the bid dialog, the
# docking tours and the ribbon's tour) and screenshots are saved under
# build/screenshots/.
#
# Internal entry, used by the steps above and by the smoke test (needs a
# display and a live Wine prefix, as tools/with-display.sh provides):
#   tools/run-client.sh --drive CLIENT_EXE SERVER_EXE SCENARIO SHOT_DIR
# (LEILAO_DRIVE_SHORT=1 leaves the auto-hide and the ribbon tours out, as
# the smoke test does.)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
# shellcheck source=tools/env.sh
source "$here/env.sh"
# The client runs in a Wine prefix of its own, beside the build folder's test
# prefix: its settings (server name, the Brazilian number settings) must not
# leak into the tests that run in that one.
export WINEPREFIX="$WINEPREFIX-client"
leilao_ensure_prefix

demo_user=1001
demo_password=lance123
demo_bid=1200
settings_key='HKCU\SOFTWARE\Quillon\TramvoEletronico'

say() { echo "run-client: $*" >&2; }

# The ribbon's tabs in the frame's default layout on the 1280x1024 screen.
tab_row=62
tab_participant=99
tab_auctioneer=189
tab_application=271

# The scenario must ask for the client's own file version, or the server
# refuses the program ("versão").
check_version() {
  local scenario=$1 rc="$root/client/client.rc"
  [ -f "$rc" ] || return 0
  local v
  v=$(sed -n 's/^[[:space:]]*FILEVERSION[[:space:]]*\([0-9]*\),[[:space:]]*\([0-9]*\),[[:space:]]*\([0-9]*\),[[:space:]]*\([0-9]*\).*/\1 \2 \3 \4/p' "$rc" | head -1)
  [ -n "$v" ] || return 0
  set -- $v
  local want_high=$(( ($1 << 16) | $2 )) want_low=$(( ($3 << 16) | $4 ))
  local line high low
  line=$(grep -E '^[[:space:]]*version[[:space:]]' "$scenario" | head -1)
  high=$(sed -n 's/.*high=\([0-9xXa-fA-F]*\).*/\1/p' <<<"$line")
  low=$(sed -n 's/.*low=\([0-9xXa-fA-F]*\).*/\1/p' <<<"$line")
  if [ -z "$high" ] || [ -z "$low" ] || [ $((high)) -ne $want_high ] || [ $((low)) -ne $want_low ]; then
    say "the scenario $scenario asks for version high=$high low=$low, but the client is $1.$2.$3.$4"
    return 1
  fi
}

# A Unix path as the Windows programs see it (drive Z:).
winepath_w() {
  case "$1" in /*) printf 'Z:%s' "$1" | tr / '\\' ;; *) printf '%s' "$1" ;; esac
}

scenario_address() {
  sed -n 's/^[[:space:]]*listen.*address=\([0-9.]*\).*/\1/p' "$1" | head -1
}

# Starts the server in the background (server_pid) and waits until it listens.
start_server() {
  local exe=$1 scenario=$2 log=$3
  "$LEILAO_WINE" "$exe" "$(winepath_w "$scenario")" </dev/null >"$log" 2>&1 &
  server_pid=$!
  local i
  for i in $(seq 1 100); do
    if grep -q "escutando" "$log" 2>/dev/null; then return 0; fi
    if ! kill -0 "$server_pid" 2>/dev/null; then break; fi
    sleep 0.2
  done
  say "the simulated server did not start:"
  python3 "$here/from-cp1252.py" <"$log" >&2
  return 1
}

set_server_name() {
  "$LEILAO_WINE" reg add "$settings_key" /v ServerName /t REG_SZ /d "$1" /f >/dev/null 2>&1
  use_brazilian_number_settings
}

# The demo runs with the number settings of a Brazilian Windows (decimal ",",
# thousands "."), which the typed amounts follow; a new Wine prefix has the
# host's settings instead.
use_brazilian_number_settings() {
  local intl='HKCU\Control Panel\International' name value
  while read -r name value; do
    "$LEILAO_WINE" reg add "$intl" /v "$name" /t REG_SZ /d "$value" /f >/dev/null 2>&1
  done <<'EOF_INTL'
sDecimal ,
sThousand .
sShortDate dd/MM/yyyy
sDate /
iDate 1
iCountry 55
EOF_INTL
}

stop_pid() {
  local pid=${1:-}
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  local i
  for i in $(seq 1 20); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Waits for a visible window whose name matches; prints its id.
wait_window() {
  local pattern=$1 seconds=$2 id i
  for i in $(seq 1 $((seconds * 5))); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.2
  done
  return 1
}

# Waits until no visible window matches.
wait_gone() {
  local pattern=$1 seconds=$2 i
  for i in $(seq 1 $((seconds * 5))); do
    xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  return 1
}

shot() {
  local file=$1
  import -window root "$file" 2>/dev/null && say "screenshot $file"
}

# Gives a window the keyboard (there is no window manager on Xvfb).
focus_window() {
  local id=$1
  xdotool windowraise "$id" 2>/dev/null || true
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id" 2>/dev/null || true
  sleep 0.3
}

# Drives one session; the client and the server are left running (pids in
# client_pid and server_pid). Fails when a step does not happen.
drive() {
  local client=$1 server=$2 scenario=$3 shots=$4
  mkdir -p "$shots"
  rm -f "$shots"/[0-2][0-9]-*.png "$shots"/failed-*.png
  check_version "$scenario"
  local address
  address=$(scenario_address "$scenario")
  start_server "$server" "$scenario" "$shots/simserver.log"
  set_server_name "${address:-127.0.0.2}"
  "$LEILAO_WINE" "$client" </dev/null >"$shots/client.log" 2>&1 &
  client_pid=$!

  local w
  w=$(wait_window '^Identifica' 30) || { say "the logon dialog did not open"; shot "$shots/failed-logon.png"; return 1; }
  focus_window "$w"
  # The user field has the focus when the dialog opens.
  xdotool type --delay 60 "$demo_user"
  xdotool key Tab
  xdotool type --delay 60 "$demo_password"
  sleep 0.3
  shot "$shots/01-logon.png"
  xdotool key Return

  # The server lists its rooms only after accepting the login.
  w=$(wait_window '^Escolher' 20) || { say "the server did not confirm the login (no room list)"; shot "$shots/failed-rooms.png"; return 1; }
  sleep 0.5
  shot "$shots/02-rooms.png"
  focus_window "$w"
  xdotool key Return
  wait_gone '^Escolher' 10 || { say "the room dialog did not close"; return 1; }

  # The bulk load of the chosen rooms (its dialog may take a moment to
  # open), then the live events.
  wait_window '^Carregando' 10 >/dev/null || true
  wait_gone '^Carregando' 30 || { say "the load did not end"; shot "$shots/failed-loading.png"; return 1; }
  sleep 2
  shot "$shots/03-main.png"
  sleep 2
  shot "$shots/04-live.png"

  place_bid "$shots"
  bids_menu "$shots"
  # The smoke test's session must end within its time limit: it leaves the
  # bars menu, the auto-hide tour and the closing out.
  [ "${LEILAO_DRIVE_SHORT:-0}" = 1 ] || bars_menu "$shots"
  [ "${LEILAO_DRIVE_SHORT:-0}" = 1 ] || autohide_history "$shots"
  float_history "$shots"
  drag_history "$shots"
  [ "${LEILAO_DRIVE_SHORT:-0}" = 1 ] || ribbon_tour "$shots"
  [ "${LEILAO_DRIVE_SHORT:-0}" = 1 ] || close_and_show_state
}

# The ribbon: each tab's page; Alt's key tips; "Pregoeiro" as the frame
# narrows (large buttons, small buttons, collapsed groups) and a collapsed
# group's popup; the ribbon's context menu, whose "below" puts the quick
# access bar under the ribbon; the ribbon minimized by a double click on a
# tab, with the page popup a click on a tab opens; the Options dialog.
ribbon_tour() {
  local shots=$1 main width
  main=$(wait_window '^Vantor' 5) || { say "no main window"; return 1; }
  focus_window "$main"
  eval "$(xdotool getwindowgeometry --shell "$main")"
  width=$WIDTH
  local tab n=13 name
  for tab in participant auctioneer application; do
    name="tab_$tab"
    xdotool mousemove "${!name}" "$tab_row" click 1
    sleep 1
    shot "$shots/$n-ribbon-$tab.png"
    n=$((n + 1))
  done
  # Alt pressed and released with a pause, as a user does: the key tips
  # show on the release.
  xdotool keydown alt
  sleep 0.3
  xdotool keyup alt
  sleep 1
  shot "$shots/16-ribbon-key-tips.png"
  xdotool key Escape Escape
  sleep 0.5
  xdotool mousemove "$tab_auctioneer" "$tab_row" click 1
  n=17
  # Narrowed by its right border, as a user does (without a window
  # manager the frame sizes itself): large buttons, small ones, collapsed
  # groups.
  local right=$((width - 2))
  for w in 900 600 250; do
    xdotool mousemove "$right" 400 mousedown 1
    sleep 0.2
    xdotool mousemove "$((w - 2))" 400
    sleep 0.2
    xdotool mouseup 1
    right=$((w - 2))
    sleep 1.5
    shot "$shots/$n-ribbon-auctioneer-$w.png"
    n=$((n + 1))
  done
  # The first collapsed group ("Lote") opens its popup.
  xdotool mousemove 30 110 click 1
  sleep 1
  shot "$shots/20-ribbon-collapsed-popup.png"
  xdotool key Escape
  sleep 0.5
  xdotool mousemove "$right" 400 mousedown 1
  sleep 0.2
  xdotool mousemove "$((width - 2))" 400
  sleep 0.2
  xdotool mouseup 1
  sleep 1.5
  xdotool mousemove 600 "$tab_row" click 3
  sleep 1
  shot "$shots/21-ribbon-context-menu.png"
  xdotool key b
  sleep 1
  shot "$shots/22-ribbon-qatb-below.png"
  xdotool mousemove "$tab_participant" "$tab_row" click --repeat 2 --delay 80 1
  sleep 1
  xdotool mousemove "$tab_auctioneer" "$tab_row" click 1
  sleep 1
  shot "$shots/23-ribbon-minimized-popup.png"
  xdotool key Escape
  sleep 0.5
  # The Options dialog from the quick-access menu's "Customize Quick Access
  # Toolbar" (the chevron's menu and the ribbon's context menu share it);
  # Escape cancels it. The frame is narrower now: the click stays on its
  # tab row, right of the tabs.
  xdotool mousemove 400 "$tab_row" click 3
  sleep 1
  xdotool key c
  sleep 1.5
  shot "$shots/24-ribbon-options-dialog.png"
  xdotool key Escape
  sleep 0.5
}

# The bars menu: a right click on the caption of "Lista de Lances" (the bar
# left of the history bar in the frame's default layout on the 1280x1024
# screen) shows the frame's bars, then Escape closes it.
bars_menu() {
  local shots=$1 main
  main=$(wait_window '^Vantor' 5) || { say "no main window"; return 1; }
  focus_window "$main"
  xdotool mousemove 630 170 click 3
  sleep 1.5
  shot "$shots/12-bars-menu.png"
  xdotool key Escape
  sleep 0.5
}

# The program ends as the user ends it (the window closed, the question
# answered with Yes); its frame stores the docking state on the way out,
# which is then shown from the registry.
close_and_show_state() {
  local main box i
  main=$(wait_window '^Vantor' 5) || { say "no main window to close"; return 0; }
  focus_window "$main"
  xdotool key alt+F4
  if box=$(wait_window '^ATEN' 10); then
    focus_window "$box"
    xdotool key Return
  fi
  for i in $(seq 1 50); do
    kill -0 "$client_pid" 2>/dev/null || break
    sleep 0.2
  done
  say "the docking state the program stored:"
  "$LEILAO_WINE" reg query 'HKCU\Software\Quillon\TramvoEletronico\tramvo\Talvex\Profiles\tramvo\ControlBar' /s 2>/dev/null |
    tr -d '\r' | head -40 >&2 || say "(no ControlBar key)"
}

# The floating history bar is dragged by its caption in marker mode (the
# client's theme shows dock markers): over "Lista de Lances" its compass
# appears; mid-drag, on the left frame marker (the compass stays while the
# cursor is over a marker), the four frame markers, that compass and the hot
# marker's highlight show; dropped there, the bar docks at the frame's left
# edge. Positions of the frame's default layout on the 1280x1024 screen:
# the mini frame floats at the top left, the left frame marker is at
# (25, 382), "Lista de Lances" at the right.
drag_history() {
  local shots=$1
  xdotool mousemove 40 10 mousedown 1
  sleep 0.2
  xdotool mousemove 60 30
  sleep 0.2
  xdotool mousemove 850 400
  sleep 0.5
  xdotool mousemove 25 382
  sleep 0.8
  shot "$shots/10-drag-markers.png"
  xdotool mouseup 1
  sleep 1
  shot "$shots/11-docked-left.png"
}

# The history bar auto-hidden: the Auto Hide button of its caption (the
# pin, at the right end of the right-most bar's caption) pins it to the
# frame's right edge, a click on its tab there slides it out over the lists,
# with its caption and buttons; the slider's own Auto Hide button then docks
# it back for the steps that follow.
autohide_history() {
  local shots=$1 main
  main=$(wait_window '^Vantor' 5) || { say "no main window"; return 1; }
  focus_window "$main"
  xdotool mousemove 932 170 click 1
  sleep 1
  xdotool mousemove 944 210 click 1
  sleep 1.5
  shot "$shots/09-autohide.png"
  xdotool mousemove 899 172 click 1
  sleep 1
}

# The history bar floats: a double click on its caption (the right-most bar
# of the frame's default layout on the 1280x1024 screen) puts it into a mini
# frame whose caption carries the bar's text.
float_history() {
  local shots=$1 main
  main=$(wait_window '^Vantor' 5) || { say "no main window"; return 1; }
  focus_window "$main"
  xdotool mousemove 786 170 click --repeat 2 --delay 80 1
  sleep 1.5
  shot "$shots/08-floating.png"
}

# The bids list's context menu: the last lot of the list (a lot of a tender
# the demo user runs as auctioneer, not released yet) is selected, a bid of
# it is right-clicked, and the menu is shown, then closed with Escape.
bids_menu() {
  local shots=$1 main
  main=$(wait_window '^Vantor' 5) || { say "no main window"; return 1; }
  focus_window "$main"
  # The row of lot 058/001 in the lots list, then the first bid of the bids
  # list (positions of the frame's default layout on the 1280x1024 screen).
  xdotool mousemove 31 350 click 1
  sleep 1
  xdotool mousemove 630 310 click 3
  sleep 1.5
  shot "$shots/07-bids-menu.png"
  xdotool key Escape
  sleep 0.5
}

# A bid through the real bid dialog: the first row (lot 1 of the first
# tender, where the demo user's client takes part) is selected after the
# load; a click on the ribbon's "Participante" tab shows its page, whose
# "Efetuar Lance" opens the dialog; the value is typed into its "Lance"
# field and confirmed. The server echoes the bid as its event, which lands
# in the history and the bids list. Positions of the frame's default layout
# on the 1280x1024 screen (the ribbon shares the frame's caption).
place_bid() {
  local shots=$1 main w
  main=$(wait_window '^Vantor' 5) || { say "no main window"; return 1; }
  focus_window "$main"
  xdotool mousemove "$tab_participant" "$tab_row" click 1
  sleep 1
  shot "$shots/12-ribbon-participant.png"
  xdotool mousemove 32 110 click 1
  w=$(wait_window '^Lance$' 10) || { say "the bid dialog did not open"; shot "$shots/failed-bid.png"; return 1; }
  focus_window "$w"
  sleep 0.3
  xdotool key alt+l
  xdotool type --delay 80 "$demo_bid"
  sleep 0.3
  shot "$shots/05-bid.png"
  xdotool key Return
  wait_gone '^Lance$' 10 || { say "the bid dialog did not close"; shot "$shots/failed-bid.png"; return 1; }
  sleep 1.5
  shot "$shots/06-bid-placed.png"
}

case "${1:-}" in
  --drive)
    shift
    [ $# -eq 4 ] || { say "usage: $0 --drive CLIENT_EXE SERVER_EXE SCENARIO SHOT_DIR"; exit 2; }
    client_pid=""; server_pid=""
    trap 'stop_pid "$client_pid"; stop_pid "$server_pid"' EXIT
    trap 'exit 1' INT TERM
    drive "$@"
    exit 0
    ;;
  --session)
    mode=$2
    client="$LEILAO_BUILD_DIR/client/leilao.exe"
    server="$LEILAO_BUILD_DIR/tests/server/simserver.exe"
    scenario="$root/tools/demo.scenario"
    shots="$LEILAO_BUILD_DIR/screenshots"
    [ -f "$client" ] || { say "$client is not built"; exit 1; }
    [ -f "$server" ] || { say "$server is not built"; exit 1; }
    if [ "$mode" = interactive ]; then
      check_version "$scenario"
      mkdir -p "$shots"
      server_pid=""
      trap 'stop_pid "$server_pid"' EXIT
      trap 'exit 1' INT TERM
      start_server "$server" "$scenario" "$shots/simserver.log"
      set_server_name "$(scenario_address "$scenario")"
      say "simulated server at $(scenario_address "$scenario"):5580; log on as user $demo_user, password $demo_password"
      "$LEILAO_WINE" "$client"
      exit 0
    fi
    command -v xdotool >/dev/null || { say "xdotool is missing (sudo apt-get install xdotool)"; exit 1; }
    command -v import >/dev/null || { say "ImageMagick's import is missing (sudo apt-get install imagemagick)"; exit 1; }
    "$0" --drive "$client" "$server" "$scenario" "$shots"
    echo "Screenshots of the session are in $shots/:"
    ls -1 "$shots"/*.png | sed 's/^/  /'
    exit 0
    ;;
  "")
    if [ -n "${DISPLAY:-}" ]; then
      LEILAO_USE_DISPLAY=1 exec "$here/with-display.sh" "$0" --session interactive
    fi
    echo "No display: running a scripted session on a private Xvfb."
    exec "$here/with-display.sh" "$0" --session scripted
    ;;
  *)
    say "unknown argument $1"
    exit 2
    ;;
esac
