#!/usr/bin/env bash
# Runs one test command in the lane CTest handed it:
#   tools/test-lane.sh COMMAND [ARGS...]
# Given the lanes' resource file that tools/with-display.sh writes, CTest
# names the test's lane in CTEST_RESOURCE_GROUP_0_LANES ("id:2,slots:1"); the
# command then runs on that lane's display, with its Wine prefix and so its
# wineserver. Without a lane (CTest run without the resource file) the command
# runs on the caller's display and prefix, one program after the other.
set -euo pipefail
lane="${CTEST_RESOURCE_GROUP_0_LANES:-}"
if [ -n "$lane" ]; then
  id="${lane#id:}"
  id="${id%%,*}"
  display_var="LEILAO_LANE_${id}_DISPLAY" prefix_var="LEILAO_LANE_${id}_PREFIX"
  if [ -z "${!display_var:-}" ] || [ -z "${!prefix_var:-}" ]; then
    echo "tools/test-lane.sh: lane $id has no display or prefix (run the tests through tools/with-display.sh)" >&2
    exit 1
  fi
  export DISPLAY="${!display_var}" WINEPREFIX="${!prefix_var}"
fi
# A test program that names a JUnit report must have written it: GoogleTest
# writes it when every test has run, so a program that ended early (a stack
# overflow under Wine can end it with status 0) fails here instead of
# passing unseen.
report=""
for arg in "$@"; do
  case "$arg" in
  --gtest_output=xml:*)
    report="${arg#--gtest_output=xml:}"
    report="${report#Z:}"
    ;;
  esac
done
if [ -z "$report" ]; then
  exec "$@"
fi
rm -f "$report"
status=0
"$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "tools/test-lane.sh: the program ended with status $status" >&2
fi
if [ "$status" -eq 0 ] && [ ! -s "$report" ]; then
  echo "tools/test-lane.sh: the program ended without writing its report $report: it stopped before its last test" >&2
  exit 1
fi
exit "$status"
