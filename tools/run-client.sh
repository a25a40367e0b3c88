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
# the smoke test does; LEILAO_DRIVE_PART=bid ends the session after the bid,
# LEILAO_DRIVE_PART=bars leaves the bid out and goes on to the bids list's
# menu and the bars: the smoke test's two parts, each after the logon, the
# rooms and the load.)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
# Under tools/with-display.sh the prefix given is the one this command holds
# (a test lane's, or the next free one beside a test run); env.sh names the
# build folder's own, which another command may hold.
held_prefix=""
[ -z "${LEILAO_LANE_0_PREFIX:-}" ] || held_prefix="${WINEPREFIX:-}"
# shellcheck source=tools/env.sh
source "$here/env.sh"
# The client runs in a Wine prefix of its own, beside the one held: its
# settings (server name, the Brazilian number settings) must not leak into
# the tests that run in that one, and a session beside a test run's smoke
# test meets none of its programs or settings. (A session's own --drive
# is given the prefix its session chose.)
if [ -n "${LEILAO_CLIENT_PREFIX:-}" ]; then
  export WINEPREFIX="$LEILAO_CLIENT_PREFIX"
elif [ -n "$held_prefix" ]; then
  export WINEPREFIX="$held_prefix-client"
  export LEILAO_CLIENT_PREFIX="$WINEPREFIX"
else
  export WINEPREFIX="$WINEPREFIX-client"
fi
leilao_ensure_prefix

demo_user=1001
demo_password=lance123
demo_bid=1200
settings_key='HKCU\SOFTWARE\Quillon\TramvoEletronico'

say() { echo "run-client: $*" >&2; }

# The windows the steps look for (classes and titles as the window list
# shows them) and places inside them, measured from their own corner in the
# client's layout.
frame_class='^Afx:'
ribbon_class='^Talvex-ControlBar$'
bar_class='^Talvex-ControlBar$'
mini_frame_class='^Talvex-MiniDockFrameWnd$'
slider_class='^Talvex-AutohideSlider$'
marker_class='Talvex-DynDockMarker'
key_tip_class='^Talvex-PopupTip$'
# Menus and the ribbon's popups are popup windows of the framework's class
# with the menu's class styles.
menu_class='^Afx:[0-9A-Fa-f]+:4803:'
ribbon_popup_class=$menu_class
lots_list_class='^SysListView32$'
bids_list_class='^ListBox$'
# The bids list by its control id (the history bar holds a list box too,
# and docked at the frame's left edge it comes first in the window list).
bids_list_id=$(sed -n 's/^#define[[:space:]]*IDC_BIDS_LIST[[:space:]]*\([0-9]*\).*/\1/p' "$root/client/bids_ids.h")
dialog_class='^#32770$'
options_title='^Opções$'
# In the ribbon: the tab row and the tabs, the first button of a page and
# the first collapsed group.
tab_row=39
tab_participant=95
tab_auctioneer=185
tab_application=267
first_button_x=28
first_button_y=87
collapsed_group_x=26
# In the lots list, its first row; in a bar, its caption; the Auto Hide
# button of a docked bar's and of the slider's caption, and the auto-hide
# tab, from their right edges.
lots_first_row=26
bar_caption_y=8
bar_pin_from_right=24
slider_pin_from_right=23
autohide_tab_from_right=16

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

# The client prefix's wineserver runs for the whole session, as a test
# lane's does (tools/with-display.sh): started, with Wine's own services,
# before the first program, so that no program of the session is the one
# that starts them, and ended on the way out with every program of the
# prefix. Were the way out skipped (the script killed), it still ends by
# itself half a minute after its last program.
start_prefix_server() {
  "${WINESERVER:-wineserver}" -p30 || { say "the wineserver of $WINEPREFIX did not start"; return 1; }
  "$LEILAO_WINE" cmd /c exit </dev/null >/dev/null 2>&1 ||
    { say "no program starts in $WINEPREFIX (cmd /c exit ended with status $?)"; return 1; }
}
stop_prefix_server() {
  "${WINESERVER:-wineserver}" -k >/dev/null 2>&1 || true
}

# Starts the server in the background (server_pid) and waits until it listens.
start_server() {
  local exe=$1 scenario=$2 log=$3
  "$LEILAO_WINE" "$exe" "$(winepath_w "$scenario")" </dev/null >"$log" 2>&1 &
  server_pid=$!
  local i ended=""
  for i in $(seq 1 100); do
    if grep -q "escutando" "$log" 2>/dev/null; then return 0; fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
      local status=0
      wait "$server_pid" || status=$?
      ended=" (it ended with status $status)"
      server_pid=""
      break
    fi
    sleep 0.2
  done
  say "the simulated server did not start$ended:"
  python3 "$here/from-cp1252.py" <"$log" >&2
  return 1
}

# A scripted session starts as the program's first run: the window places,
# dialog placements and docking state an earlier session stored would move
# what the steps look for (the Options dialog reopens where it was left).
forget_stored_layout() {
  "$LEILAO_WINE" reg delete "$settings_key\\tramvo" /f >/dev/null 2>&1 || true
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

# ---- the window list ---------------------------------------------------------
# Each step checks its effect through the windows of the display, read with
# tools/window-probe/ (one line a window: depth, handle, parent, owner,
# visible, class, left, top, right, bottom, title): a window is found by its
# class, its title or its place in the frame's layout, never by a fixed
# screen position.
windows() {
  "$LEILAO_WINE" "$probe_exe" 2>/dev/null | tr -d '\r'
}

# find_window WHERE CLASS TITLE: "left top right bottom handle" of the first
# visible window whose class and title match the regular expressions; WHERE
# is top (a top-level window), child or any.
find_window() {
  windows | awk -F'\t' -v where="$1" -v c="$2" -v t="$3" '
    $5 == 1 && (where == "any" || (where == "top") == ($1 == 0)) && $6 ~ c && $11 ~ t {
      print $7, $8, $9, $10, $2; exit }'
}

# find_inside CLASS TITLE INNER_CLASS [ID]: "left top right bottom handle" of
# the first visible window of INNER_CLASS (with control id ID, where given)
# among the descendants of the first visible window whose class and title
# match: a window found by what holds it, wherever the layout puts it.
find_inside() {
  windows | awk -F'\t' -v c="$1" -v t="$2" -v ic="$3" -v id="${4:-}" '
    depth == "" && $5 == 1 && $6 ~ c && $11 ~ t { depth = $1; next }
    depth != "" && $1 <= depth { exit }
    depth != "" && $5 == 1 && $6 ~ ic && (id == "" || $12 == id) { print $7, $8, $9, $10, $2; exit }'
}

# The bounds of the waits below are in seconds of wall clock, wide enough
# for a machine whose cores are all busy (where each look at the window list
# alone takes a second or more); a wait ends as soon as its effect shows.
# LEILAO_DRIVE_PATIENCE multiplies them (default 1).
patience=${LEILAO_DRIVE_PATIENCE:-1}
deadline_in() { echo $((SECONDS + $1 * patience)); }

# await WHERE CLASS TITLE SECONDS: find_window, waiting for the window.
await() {
  local found deadline
  deadline=$(deadline_in "$4")
  while :; do
    found=$(find_window "$1" "$2" "$3")
    if [ -n "$found" ]; then echo "$found"; return 0; fi
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.25
  done
}

# await_gone WHERE CLASS TITLE SECONDS: until no such window is visible.
await_gone() {
  local deadline
  deadline=$(deadline_in "$4")
  while :; do
    [ -n "$(find_window "$1" "$2" "$3")" ] || return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.25
  done
}

# ---- steps --------------------------------------------------------------------
# Every step has a number in the order the steps run, its screenshot
# NN-name.png and a line in steps.txt; a step whose effect is missing stops
# the session with one line naming it, a screenshot failed-NN-name.png and
# the window list failed-NN-windows.txt.
step_no=0
step_name=""

begin_step() {
  step_no=$((step_no + 1))
  step_name=$1
  # Read by the smoke test when its bound on the whole session ends it.
  step_tag >"$shots/.step"
}

step_tag() {
  printf '%02d-%s' "$step_no" "$step_name"
}

shot() {
  local file
  file="$shots/$(step_tag).png"
  import -window root "$file" 2>/dev/null
  printf '%s: %s\n' "$(step_tag)" "${1:-done}" >>"$shots/steps.txt"
}

step_failed() {
  local tag
  tag=$(step_tag)
  import -window root "$shots/failed-$tag.png" 2>/dev/null || true
  windows >"$shots/failed-$tag-windows.txt" || true
  printf '%s: FAILED: %s\n' "$tag" "$1" >>"$shots/steps.txt"
  say "step $tag failed: $1"
  exit 1
}

# Gives the top-level window with this title the keyboard (there is no
# window manager on Xvfb) and waits until the program has taken the focus
# (the window list marks its foreground window): keys typed before then
# would be lost.
focus_window() {
  local title=$1 id deadline
  id=$(x_window "$title")
  [ -n "$id" ] || step_failed "no window \"$title\" to give the keyboard to"
  xdotool windowraise "$id" 2>/dev/null || true
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id" 2>/dev/null || true
  deadline=$(deadline_in 15)
  until windows | awk -F'\t' -v t="$title" '$1 == 0 && $5 == 1 && $11 ~ t && $13 == 1 { f = 1 } END { exit !f }'; do
    [ "$SECONDS" -lt "$deadline" ] || step_failed "the window \"$title\" did not take the keyboard"
    sleep 0.25
  done
}

# The X window of a visible top-level window with this title, waited for
# within a bound; nothing when none comes, and the caller names its step.
# A search that found nothing or failed (a window it reads may be destroyed
# meanwhile, as a closing menu is) ended the whole session under "set -e"
# without naming the step; it is made again until the bound.
x_window() {
  local id deadline
  deadline=$(deadline_in 10)
  while :; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
    if [ -n "$id" ]; then
      printf '%s\n' "$id"
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || return 0
    sleep 0.25
  done
}

# await_change L T R B SECONDS: until the screen inside the rectangle differs
# from the screenshot "$shots/.before.png" by more than 200 pixels.
await_change() {
  local deadline changed
  deadline=$(deadline_in "$5")
  while :; do
    import -window root "$shots/.after.png" 2>/dev/null
    changed=$(pixels_changed "$shots/.before.png" "$shots/.after.png" "$1" "$2" "$3" "$4")
    [ "${changed:-0}" -le 200 ] || return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.25
  done
}

# Counts the pixels that differ between two screenshots inside a rectangle
# (left top right bottom).
pixels_changed() {
  local a=$1 b=$2 l=$3 t=$4 r=$5 bo=$6
  local crop="$((r - l))x$((bo - t))+$l+$t"
  compare -metric AE "$a[$crop]" "$b[$crop]" null: 2>&1 | sed 's/[^0-9].*//' || true
}

# The frame, its ribbon and its bars, read again after each change of the
# layout: frame_*, ribbon_* (left top right bottom).
read_layout() {
  local found
  found=$(find_window top "$frame_class" '^Vantor') || true
  [ -n "$found" ] || step_failed "the main window is not shown"
  read -r frame_l frame_t frame_r frame_b frame_h <<<"$found"
  found=$(find_window child "$ribbon_class" '^$') || true
  [ -n "$found" ] || step_failed "the frame has no ribbon"
  read -r ribbon_l ribbon_t ribbon_r ribbon_b ribbon_h <<<"$found"
}

# The tab row of the ribbon: its tabs follow the file button, in the order
# "Participante", "Pregoeiro", "Aplicação"; their places measured from the
# ribbon's left edge and its tab row (the ribbon shares the frame's caption).
tab_x() {
  case "$1" in
    participant) echo $((ribbon_l + tab_participant)) ;;
    auctioneer) echo $((ribbon_l + tab_auctioneer)) ;;
    application) echo $((ribbon_l + tab_application)) ;;
  esac
}
tab_y() { echo $((ribbon_t + tab_row)); }

# Clicks a tab; the page under the tab row must change.
select_tab() {
  import -window root "$shots/.before.png" 2>/dev/null
  xdotool mousemove "$(tab_x "$1")" "$(tab_y)" click 1
  await_change "$ribbon_l" "$(($(tab_y) + 12))" "$ribbon_r" "$ribbon_b" 10 ||
    step_failed "the click on the tab did not change the page under the tab row"
  rm -f "$shots/.before.png" "$shots/.after.png"
}

# The number of pixels of a colour in a screenshot.
count_colour() {
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}

# True when two sizes differ by two pixels at most.
near() {
  local d=$(($1 - $2))
  [ "${d#-}" -le 2 ]
}

# Drags the frame's right border at height Y until the frame is W pixels
# wide, as a hand does: the border may lag a move behind the pointer on this
# display, so the drag is repeated from where the border is (at most four
# times) until the width is reached.
size_frame() {
  local y=$1 w=$2 i
  for i in 1 2 3 4; do
    read_layout
    ! near "$((frame_r - frame_l))" "$w" || return 0
    xdotool mousemove "$((frame_r - 2))" "$y" mousedown 1
    sleep 0.3
    xdotool mousemove "$((frame_l + w - 3))" "$y"
    sleep 0.3
    xdotool mousemove "$((frame_l + w - 2))" "$y"
    sleep 0.5
    xdotool mouseup 1
    sleep 1
  done
  read_layout
}

# A popup menu of the toolkit is shown.
await_menu() {
  await top "$menu_class" '' "${1:-5}" >/dev/null || step_failed "${2:-no menu opened}"
}

# Drives one session; the client and the server are left running (pids in
# client_pid and server_pid). Stops at the first step whose effect is missing.
drive() {
  local client=$1 server=$2 scenario=$3
  shots=$4
  mkdir -p "$shots"
  rm -f "$shots"/[0-9][0-9]-*.png "$shots"/failed-* "$shots/steps.txt" "$shots/.step"
  check_version "$scenario"
  local address w
  address=$(scenario_address "$scenario")
  start_server "$server" "$scenario" "$shots/simserver.log"
  forget_stored_layout
  set_server_name "${address:-127.0.0.2}"
  "$LEILAO_WINE" "$client" </dev/null >"$shots/client.log" 2>&1 &
  client_pid=$!

  begin_step logon
  await top '' '^Identifica' 60 >/dev/null || step_failed "the logon dialog did not open"
  focus_window '^Identifica'
  # The user field has the focus when the dialog opens.
  xdotool type --delay 60 "$demo_user"
  xdotool key Tab
  xdotool type --delay 60 "$demo_password"
  sleep 0.3
  shot "the logon dialog, user and password typed"
  xdotool key Return

  # The server lists its rooms only after accepting the login.
  begin_step rooms
  await top '' '^Escolher' 30 >/dev/null || step_failed "the server did not confirm the login (no room list)"
  sleep 0.5
  shot "the room list"
  focus_window '^Escolher'
  xdotool key Return
  await_gone top '' '^Escolher' 20 || step_failed "the room dialog did not close"

  # The bulk load of the chosen rooms (its dialog may take a moment to
  # open), then the live events.
  begin_step main
  await top '' '^Carregando' 10 >/dev/null || true
  await_gone top '' '^Carregando' 60 || step_failed "the load did not end"
  await top "$frame_class" '^Vantor' 20 >/dev/null || step_failed "the main window did not open"
  await child '' '^Sala 1' 20 >/dev/null || step_failed "the lots window of the room is not shown"
  sleep 2
  read_layout
  shot "the main window after the load"
  begin_step live
  await child "$bar_class" '^Hist' 20 >/dev/null || step_failed "the history bar is not shown"
  sleep 2
  shot "the live events in the history"
  live_shot="$shots/$(step_tag).png"

  case "${LEILAO_DRIVE_PART:-}" in
    bid)
      place_bid
      return 0
      ;;
    bars) ;;
    *) place_bid ;;
  esac
  bids_menu
  # The smoke test's session must end within its time limit: it leaves the
  # bars menu, the auto-hide tour and the closing out.
  [ "${LEILAO_DRIVE_SHORT:-0}" = 1 ] || bars_menu
  [ "${LEILAO_DRIVE_SHORT:-0}" = 1 ] || autohide_history
  float_history
  drag_history
  [ "${LEILAO_DRIVE_SHORT:-0}" = 1 ] || ribbon_tour
  [ "${LEILAO_DRIVE_SHORT:-0}" = 1 ] || close_program
  return 0
}

# A bid through the real bid dialog: the first row (lot 1 of the first
# tender, where the demo user's client takes part) is selected after the
# load; a click on the ribbon's "Participante" tab shows its page, whose
# "Efetuar Lance" (its first button) opens the dialog; the value is typed
# into its "Lance" field and confirmed. The server echoes the bid as its
# event, which lands in the history and the bids list.
place_bid() {
  begin_step ribbon-participant
  focus_window '^Vantor'
  read_layout
  select_tab participant
  shot "the page \"Participante\""
  begin_step bid
  xdotool mousemove "$((ribbon_l + first_button_x))" "$((ribbon_t + first_button_y))" click 1
  await top '' '^Lance$' 20 >/dev/null || step_failed "the bid dialog did not open"
  focus_window '^Lance$'
  xdotool key alt+l
  xdotool type --delay 80 "$demo_bid"
  sleep 0.3
  shot "the bid dialog, $demo_bid typed"
  begin_step bid-placed
  xdotool key Return
  await_gone top '' '^Lance$' 20 || step_failed "the bid dialog did not close"
  # The server's echo makes the user's row (drawn in the own-bid blue) the
  # best bid (red with the mark): the blue goes from the screen.
  local blue_before blue deadline
  blue_before=$(count_colour "$live_shot" "rgb(0,0,255)")
  deadline=$(deadline_in 20)
  while [ "${blue_before:-0}" -gt 50 ]; do
    import -window root "$shots/.after.png" 2>/dev/null
    blue=$(count_colour "$shots/.after.png" "rgb(0,0,255)")
    [ "${blue:-0}" -ge $((blue_before / 4)) ] || break
    [ "$SECONDS" -lt "$deadline" ] || step_failed "the bid did not come back from the server as the best bid"
    sleep 0.25
  done
  rm -f "$shots/.after.png"
  sleep 0.5
  shot "the bid placed"
}

# The bids list's context menu: the lot 058/001 (a lot of a tender the demo
# user runs as auctioneer, not released yet; the eleventh row of the lots
# list) is selected with the keyboard, the first bid of the bids list is
# right-clicked and the menu shows; Escape closes it.
bids_menu() {
  begin_step bids-menu
  local lots bids
  lots=$(find_inside '' '^Sala 1' "$lots_list_class") || true
  [ -n "$lots" ] || step_failed "no lots list in the window \"Sala 1\""
  read -r l t r b h <<<"$lots"
  xdotool mousemove "$((l + 30))" "$((t + lots_first_row))" click 1
  sleep 0.3
  xdotool key Home Down Down Down Down Down Down Down Down Down Down
  sleep 1
  bids=$(find_inside "$bar_class" '^Lista de Lances' "$bids_list_class" "$bids_list_id") || true
  [ -n "$bids" ] || step_failed "no bids list (control $bids_list_id) in the bar \"Lista de Lances\""
  read -r l t r b h <<<"$bids"
  xdotool mousemove "$((l + 40))" "$((t + 8))" click 3
  await_menu 5 "the bids list opened no menu"
  sleep 0.5
  shot "the bids list's menu"
  xdotool key Escape
  await_gone top "$menu_class" '' 5 || step_failed "Escape did not close the menu"
}

# The bars menu: a right click on the caption of "Lista de Lances" shows the
# frame's bars; Escape closes it.
bars_menu() {
  begin_step bars-menu
  local bar l t r b h
  bar=$(find_window child "$bar_class" '^Lista de Lances') || true
  [ -n "$bar" ] || step_failed "no bar \"Lista de Lances\""
  read -r l t r b h <<<"$bar"
  xdotool mousemove "$((l + 40))" "$((t + bar_caption_y))" click 3
  await_menu 5 "the bar's caption opened no menu"
  sleep 0.5
  shot "the bars menu"
  xdotool key Escape
  await_gone top "$menu_class" '' 5 || step_failed "Escape did not close the menu"
}

# The history bar auto-hidden: the Auto Hide button of its caption (the
# pin, left of its close button) pins it to the frame's right edge, a click
# on its tab there slides it out over the lists, with its caption and
# buttons; the slider's own Auto Hide button then docks it back.
autohide_history() {
  begin_step autohide
  local bar l t r b h
  bar=$(find_window child "$bar_class" '^Hist') || true
  [ -n "$bar" ] || step_failed "no bar \"Histórico\""
  read -r l t r b h <<<"$bar"
  xdotool mousemove "$((r - bar_pin_from_right))" "$((t + bar_caption_y))" click 1
  await_gone child "$bar_class" '^Hist' 5 || step_failed "the pin did not hide the history bar"
  read_layout
  # Its tab is at the frame's right edge, below the ribbon.
  xdotool mousemove "$((frame_r - autohide_tab_from_right))" "$((ribbon_b + 40))" click 1
  bar=$(await any "$slider_class" '' 5) || step_failed "the tab did not slide the bar out"
  sleep 1
  shot "the history bar auto-hidden and slid out"
  read -r l t r b h <<<"$bar"
  xdotool mousemove "$((r - slider_pin_from_right))" "$((t + bar_caption_y))" click 1
  await child "$bar_class" '^Hist' 5 >/dev/null || step_failed "the slider's pin did not dock the bar back"
  sleep 1
}

# The history bar floats: a double click on its caption puts it into a mini
# frame whose caption carries the bar's text; a click on the frame keeps the
# mini frame above it.
float_history() {
  begin_step floating
  focus_window '^Vantor'
  local bar l t r b h
  bar=$(find_window child "$bar_class" '^Hist') || true
  [ -n "$bar" ] || step_failed "no bar \"Histórico\""
  read -r l t r b h <<<"$bar"
  xdotool mousemove "$((l + 40))" "$((t + bar_caption_y))" click --repeat 2 --delay 80 1
  await top "$mini_frame_class" '' 5 >/dev/null || step_failed "the history bar did not float"
  sleep 1
  read_layout
  xdotool mousemove "$((frame_l + 300))" "$((frame_b - 12))" click 1
  sleep 1
  await top "$mini_frame_class" '' 2 >/dev/null || step_failed "the floating bar is hidden after a click on the frame"
  # Top-level windows are listed from the top of the z-order down.
  local first
  first=$(windows | awk -F'\t' -v c="$mini_frame_class" -v f="$frame_class" '
    $1 == 0 && $5 == 1 && $6 ~ c { print "mini frame"; exit }
    $1 == 0 && $5 == 1 && $6 ~ f && $11 ~ /^Vantor/ { print "frame"; exit }')
  [ "$first" = "mini frame" ] || step_failed "the floating bar is under the frame after a click on the frame"
  shot "the history bar floating"
}

# The floating history bar is dragged by its caption in marker mode (the
# client's theme shows dock markers): over "Lista de Lances" its compass
# appears; mid-drag, on the left frame marker, the four frame markers, that
# compass and the hot marker's highlight show, the marker above the
# highlight (read from the screen); dropped there, the bar docks at the
# frame's left edge.
drag_history() {
  begin_step drag-markers
  local mini l t r b h bar markers
  mini=$(find_window top "$mini_frame_class" '') || true
  [ -n "$mini" ] || step_failed "no floating bar"
  read -r l t r b h <<<"$mini"
  bar=$(find_window child "$bar_class" '^Lista de Lances') || true
  [ -n "$bar" ] || step_failed "no bar \"Lista de Lances\""
  xdotool mousemove "$((l + 40))" "$((t + 8))" mousedown 1
  sleep 0.2
  xdotool mousemove "$((l + 60))" "$((t + 28))"
  sleep 0.2
  read -r l t r b h <<<"$bar"
  xdotool mousemove "$(((l + r) / 2))" "$(((t + b) / 2))"
  sleep 0.8
  # The left frame marker: the marker window nearest the frame's left edge.
  markers=$(windows | awk -F'\t' -v c="$marker_class" '$5 == 1 && $1 == 0 && $6 == c { print $7, $8, $9, $10 }' | sort -n | head -1)
  [ -n "$markers" ] || step_failed "no dock markers during the drag"
  read -r l t r b <<<"$markers"
  xdotool mousemove "$(((l + r) / 2))" "$(((t + b) / 2))"
  sleep 0.8
  # What the step names: the hot marker's highlight shows, and the marker
  # stays on the screen above it (its picture inside its rectangle, not
  # the few colours of a preview over it).
  windows | awk -F'\t' '$5 == 1 && $1 == 0 && $6 == "Talvex-DynDockHighlightWnd"' | grep -q . ||
    step_failed "the left frame marker is not hot: no dock preview"
  local seen="$shots/.marker.png" colours
  import -window root "$seen" 2>/dev/null
  colours=$(convert "$seen[$((r - l))x$((b - t))+$l+$t]" -unique-colors -format %w info: 2>/dev/null) || colours=0
  rm -f "$seen"
  [ "${colours:-0}" -gt 8 ] || step_failed "the hot left frame marker is hidden under the dock preview"
  shot "the dock markers during the drag, the left frame marker hot"
  begin_step docked-left
  xdotool mouseup 1
  sleep 1
  read_layout
  bar=$(find_window child "$bar_class" '^Hist') || true
  [ -n "$bar" ] || step_failed "the history bar did not dock"
  read -r l t r b h <<<"$bar"
  [ "$l" -lt $((frame_l + 40)) ] || step_failed "the history bar docked, but not at the frame's left edge (left $l)"
  shot "the history bar docked at the frame's left edge"
}

# The ribbon: each tab's page; Alt's key tips; "Pregoeiro" as the frame
# narrows (large buttons, small buttons, collapsed groups) and a collapsed
# group's popup; the ribbon's context menu, whose "below" puts the quick
# access bar under the ribbon; the ribbon minimized by a double click on a
# tab, with the page popup a click on a tab opens; the Options dialog.
ribbon_tour() {
  local tab width
  focus_window '^Vantor'
  read_layout
  width=$((frame_r - frame_l))
  for tab in participant auctioneer application; do
    begin_step "ribbon-$tab"
    # The participant page is up from the bid: another tab first.
    [ "$tab" != participant ] || xdotool mousemove "$(tab_x application)" "$(tab_y)" click 1
    sleep 0.5
    select_tab "$tab"
    shot "the page of the tab"
  done
  # Alt pressed and released with a pause, as a user does: the key tips
  # show on the release.
  begin_step ribbon-key-tips
  xdotool keydown alt
  sleep 0.3
  xdotool keyup alt
  await top "$key_tip_class" '' 5 >/dev/null || step_failed "Alt showed no key tips"
  sleep 0.5
  shot "the key tips"
  xdotool key Escape Escape
  await_gone top "$key_tip_class" '' 5 || step_failed "Escape did not take the key tips away"
  xdotool mousemove "$(tab_x auctioneer)" "$(tab_y)" click 1
  sleep 0.5
  # Narrowed by its right border, as a user does (without a window
  # manager the frame sizes itself): large buttons, small ones, collapsed
  # groups.
  local w mid
  for w in 900 600 250; do
    begin_step "ribbon-auctioneer-$w"
    read_layout
    mid=$(((frame_t + frame_b) / 2))
    size_frame "$mid" "$w"
    sleep 1.5
    read_layout
    near "$((frame_r - frame_l))" "$w" || step_failed "the frame is $((frame_r - frame_l)) pixels wide, not $w"
    shot "\"Pregoeiro\" in a frame $w pixels wide"
  done
  # The first collapsed group ("Lote") opens its popup.
  begin_step ribbon-collapsed-popup
  xdotool mousemove "$((ribbon_l + collapsed_group_x))" "$((ribbon_t + first_button_y))" click 1
  await top "$ribbon_popup_class" '' 5 >/dev/null || step_failed "the collapsed group opened no popup"
  sleep 0.5
  shot "the collapsed group \"Lote\" open"
  xdotool key Escape
  await_gone top "$ribbon_popup_class" '' 5 || step_failed "Escape did not close the popup"
  read_layout
  mid=$(((frame_t + frame_b) / 2))
  size_frame "$mid" "$width"
  sleep 1.5
  read_layout
  near "$((frame_r - frame_l))" "$width" || step_failed "the frame did not widen again ($((frame_r - frame_l)) pixels, not $width)"
  begin_step ribbon-context-menu
  xdotool mousemove "$(((ribbon_l + ribbon_r) / 2))" "$(tab_y)" click 3
  await_menu 5 "a right click on the tab row opened no menu"
  sleep 0.5
  shot "the ribbon's context menu"
  begin_step ribbon-qatb-below
  local height=$((ribbon_b - ribbon_t))
  xdotool key b
  await_gone top "$menu_class" '' 5 || step_failed "the menu did not close"
  sleep 1
  read_layout
  [ "$((ribbon_b - ribbon_t))" -gt "$height" ] || step_failed "the ribbon did not grow by the quick access bar below it"
  shot "the quick access bar below the ribbon"
  begin_step ribbon-minimized-popup
  height=$((ribbon_b - ribbon_t))
  xdotool mousemove "$(tab_x participant)" "$(tab_y)" click --repeat 2 --delay 80 1
  sleep 1
  read_layout
  [ "$((ribbon_b - ribbon_t))" -lt "$height" ] || step_failed "the double click did not minimize the ribbon"
  xdotool mousemove "$(tab_x auctioneer)" "$(tab_y)" click 1
  await top "$ribbon_popup_class" '' 5 >/dev/null || step_failed "the tab of the minimized ribbon opened no popup"
  sleep 0.5
  shot "the page \"Pregoeiro\" of the minimized ribbon"
  xdotool key Escape
  await_gone top "$ribbon_popup_class" '' 5 || step_failed "Escape did not close the popup"
  # The Options dialog from the ribbon's context menu's "Customize Quick
  # Access Toolbar"; Escape cancels it.
  begin_step ribbon-options-dialog
  xdotool mousemove "$(((ribbon_l + ribbon_r) / 2))" "$(tab_y)" click 3
  await_menu 5 "a right click on the tab row opened no menu"
  xdotool key c
  local dialog l t r b h
  dialog=$(await top "$dialog_class" "$options_title" 5) || step_failed "the Options dialog did not open"
  sleep 0.5
  read -r l t r b h <<<"$dialog"
  read_layout
  local dx=$(((l + r) - (frame_l + frame_r))) dy=$(((t + b) - (frame_t + frame_b)))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || step_failed "the Options dialog is not centred on the frame"
  shot "the Options dialog"
  xdotool key Escape
  await_gone top "$dialog_class" "$options_title" 5 || step_failed "Escape did not close the Options dialog"
}

# The program ends as the user ends it: the window closed, the question
# answered with Yes; its frame stores the docking state on the way out.
close_program() {
  begin_step close
  local i
  focus_window '^Vantor'
  xdotool key alt+F4
  await top '' '^ATEN' 20 >/dev/null || step_failed "closing asked nothing"
  focus_window '^ATEN'
  xdotool key Return
  for i in $(seq 1 50); do
    kill -0 "$client_pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$client_pid" 2>/dev/null && step_failed "the program did not end"
  "$LEILAO_WINE" reg query "$settings_key\\tramvo\\Talvex\\Profiles\\tramvo\\ControlBar" >/dev/null 2>&1 ||
    step_failed "the program stored no docking state"
  printf '%s: %s\n' "$(step_tag)" "the program ended and stored its docking state" >>"$shots/steps.txt"
}

case "${1:-}" in
  --drive)
    shift
    [ $# -eq 4 ] || { say "usage: $0 --drive CLIENT_EXE SERVER_EXE SCENARIO SHOT_DIR"; exit 2; }
    client_pid=""; server_pid=""
    probe_exe="${LEILAO_WINDOW_PROBE:-$LEILAO_BUILD_DIR/tools/window_probe.exe}"
    [ -f "$probe_exe" ] || { say "$probe_exe is not built"; exit 1; }
    trap 'stop_pid "$client_pid"; stop_pid "$server_pid"; stop_prefix_server' EXIT
    trap 'exit 1' INT TERM
    start_prefix_server
    drive "$@"
    exit 0
    ;;
  --session)
    mode=$2
    export LEILAO_WINDOW_PROBE="$LEILAO_BUILD_DIR/tools/window_probe.exe"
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
      trap 'stop_pid "$server_pid"; stop_prefix_server' EXIT
      trap 'exit 1' INT TERM
      start_prefix_server
      start_server "$server" "$scenario" "$shots/simserver.log"
      set_server_name "$(scenario_address "$scenario")"
      say "simulated server at $(scenario_address "$scenario"):5580; log on as user $demo_user, password $demo_password"
      "$LEILAO_WINE" "$client"
      exit 0
    fi
    command -v xdotool >/dev/null || { say "xdotool is missing (sudo apt-get install xdotool)"; exit 1; }
    command -v import >/dev/null || { say "ImageMagick's import is missing (sudo apt-get install imagemagick)"; exit 1; }
    status=0
    "$0" --drive "$client" "$server" "$scenario" "$shots" || status=$?
    echo "The session's steps (screenshots NN-name.png in $shots/):"
    sed 's/^/  /' "$shots/steps.txt" 2>/dev/null || true
    if [ "$status" -ne 0 ]; then
      echo "The session stopped at the failed step; its window list is beside its screenshot."
      exit "$status"
    fi
    echo "All $(grep -c . "$shots/steps.txt") steps showed what they should."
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
