#!/usr/bin/env bash
# Checks that the Wine prefixes of two test lanes share nothing a program
# writes, as the lanes stand: run inside two lanes of their own,
#   LEILAO_TEST_LANES=2 LEILAO_NO_LANES_FILE=1 tools/with-display.sh tools/check-prefix-isolation.sh
# (the CTest test tools_prefix_isolation does so, beside the other tests).
#  1. Each lane's prefix shares with the target's template only program
#     files (tools/env.sh, LEILAO_PREFIX_SHARED_FILES), and no file of the
#     template was written since the template was made (a write through a
#     shared file would show there).
#     Each lane's user folders (Desktop, Documents, ..., Templates deep in
#     AppData) are folders of its own wherever the template links them to
#     the home directory: no link under a lane's drive_c leads out of it.
#  2. What programs write in lane 0 (a registry value, saved to the
#     registry files when its wineserver ends; a new file; a line appended
#     in place to win.ini, a file every clone has; a file on the Desktop and
#     in Documents) is seen in lane 0, and neither in lane 1, nor in the
#     template, nor in the home directory.
#  3. A copy over a program file a clone shares with its template (here a
#     scratch template and clone beside the real ones) writes into the
#     template, and the check tools/with-display.sh makes after its command
#     names the file.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
p0="${LEILAO_LANE_0_PREFIX:?run through tools/with-display.sh with two lanes}"
p1="${LEILAO_LANE_1_PREFIX:?run through tools/with-display.sh with two lanes}"
template="$LEILAO_PREFIX_TEMPLATE"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
in_lane() {
  local lane=$1
  shift
  local display_var="LEILAO_LANE_${lane}_DISPLAY" prefix_var="LEILAO_LANE_${lane}_PREFIX"
  WINEPREFIX="${!prefix_var}" DISPLAY="${!display_var}" "$@"
}

# 1. What the clones share.
for p in "$p0" "$p1"; do
  shared_other="$(find "$p" -type f -links +1 ! -iregex "$LEILAO_PREFIX_SHARED_FILES" | head -5)"
  [ -z "$shared_other" ] || fail "$p shares files a program may write: $shared_other"
done
template_links="$(leilao_prefix_outward_links "$template")"
for p in "$p0" "$p1"; do
  while IFS= read -r link; do
    [ -n "$link" ] || continue
    fail "$p/$link is a link to $(readlink "$p/$link"), shared with whatever else it reaches"
  done <<<"$(leilao_prefix_outward_links "$p")"
  while IFS= read -r link; do
    [ -n "$link" ] || continue
    [ -d "$p/$link" ] && [ ! -L "$p/$link" ] || fail "$p/$link, a link of the template, is no folder of the lane's own"
  done <<<"$template_links"
done
written="$(find "$template" -type f -newer "$template/.leilao-ready" | head -5)"
[ -z "$written" ] || fail "files of the template $template were written after it was made: $written"

# 2. What a program writes in lane 0.
key='HKCU\Software\LeilaoPrefixIsolation'
in_lane 0 "$LEILAO_WINE" reg add "$key" /v Lane /d 0 /f >/dev/null 2>&1 || fail "reg add in lane 0"
in_lane 0 "$LEILAO_WINE" cmd /c 'echo lane 0>C:\prefix-isolation.txt' >/dev/null 2>&1 || fail "a new file in lane 0"
in_lane 0 "$LEILAO_WINE" cmd /c 'echo ;prefix isolation>>C:\windows\win.ini' >/dev/null 2>&1 || fail "win.ini in lane 0"
marker="prefix-isolation-$$.txt"
for folder in Desktop Documents; do
  in_lane 0 "$LEILAO_WINE" cmd /c "echo lane 0>%USERPROFILE%\\$folder\\$marker" >/dev/null 2>&1 || fail "a file on the $folder in lane 0"
done
in_lane 0 "$LEILAO_WINE" reg query "$key" /v Lane >/dev/null 2>&1 || fail "lane 0 does not see its own registry value"
if in_lane 1 "$LEILAO_WINE" reg query "$key" /v Lane >/dev/null 2>&1; then fail "lane 1 sees lane 0's registry value"; fi
# The registry files are written when the wineserver ends (with-display's
# end stops it again, harmlessly).
WINEPREFIX="$p0" "${WINESERVER:-wineserver}" -k >/dev/null 2>&1 || true
WINEPREFIX="$p0" "${WINESERVER:-wineserver}" -w >/dev/null 2>&1 || true
grep -q 'LeilaoPrefixIsolation' "$p0/user.reg" || fail "lane 0's registry file lacks its value"
[ -f "$p0/drive_c/prefix-isolation.txt" ] || fail "lane 0 lacks its new file"
grep -q 'prefix isolation' "$p0/drive_c/windows/win.ini" || fail "lane 0's win.ini lacks its line"
for folder in Desktop Documents; do
  ls "$p0"/drive_c/users/*/"$folder/$marker" >/dev/null 2>&1 || fail "lane 0's $folder lacks its new file"
done
for p in "$p1" "$template"; do
  if grep -q 'LeilaoPrefixIsolation' "$p/user.reg"; then fail "$p/user.reg holds lane 0's value"; fi
  if [ -e "$p/drive_c/prefix-isolation.txt" ]; then fail "$p holds lane 0's new file"; fi
  if grep -q 'prefix isolation' "$p/drive_c/windows/win.ini"; then fail "$p/drive_c/windows/win.ini holds lane 0's line"; fi
  for folder in Desktop Documents; do
    if ls "$p"/drive_c/users/*/"$folder/$marker" >/dev/null 2>&1; then fail "$p's $folder holds lane 0's file"; fi
  done
done
for home_file in "$HOME/$marker" "$HOME"/*/"$marker"; do
  if [ -e "$home_file" ]; then
    fail "the home directory holds lane 0's file: $home_file"
    rm -f "$home_file"
  fi
done

# 3. A write through a shared program file, on a scratch template of one
# program file and its clone (in the cache, where the clones link).
scratch="$(mktemp -d "$LEILAO_CACHE_DIR/isolation-guard.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/template/drive_c/windows/system32"
echo "scratch" >"$scratch/template/.leilao-ready"
printf 'the template' >"$scratch/template/drive_c/windows/system32/guard.dll"
leilao_template_files_state "$scratch/template" >"$scratch/before"
leilao_clone_prefix "$scratch/template" "$scratch/clone"
shared="$scratch/clone/drive_c/windows/system32/guard.dll"
if [ "$(stat -c %h "$shared")" -lt 2 ]; then
  echo "prefix isolation: the cache holds no hard links (clones are whole copies): no write-through to check"
else
  in_lane 0 "$LEILAO_WINE" cmd /c "copy /y C:\\windows\\win.ini Z:${shared//\//\\}" >/dev/null 2>&1 ||
    fail "a copy over the scratch clone's program file"
  cmp -s "$shared" "$p0/drive_c/windows/win.ini" || fail "the copy did not reach the scratch clone's file"
  changed="$(leilao_template_files_changed "$scratch/before" "$scratch/template")"
  [ "$changed" = "drive_c/windows/system32/guard.dll" ] ||
    fail "the check after a run names \"$changed\" where the scratch template's guard.dll was written"
fi

# Lane 0 is made anew the next time it is taken: what was written here is
# not left for a test.
rm -f "$p0/.leilao-clone"

if [ "$failures" -ne 0 ]; then
  echo "prefix isolation: $failures failed" >&2
  exit 1
fi
echo "prefix isolation: two lanes share only program files, neither sees what the other writes (their user folders included: the template's $(grep -c . <<<"$template_links") links out of itself are folders of each lane's own), and a write through a shared program file is found"
