#!/usr/bin/env bash
# Sets up what is missing, then builds every target (x86 and x64: the cross
# compilers need no 32-bit kernel) and tests every target this machine can
# run: both where 32-bit programs run, x64 alone elsewhere. Each target has
# its own build folder, build/<target> (LEILAO_BUILD_ROOT moves build/). A
# target that fails to build fails the run, tested or not.
# Extra arguments go to CTest (./test.sh -R framework). Ends with one line
# summing the test cases of every target: "Tests: N passed, N failed".
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
# Each phase says its time: wall clock, and the CPU time of its processes.
phase_start() {
  local shell_pid=$BASHPID
  phase_t0=$SECONDS phase_cpu0=$(cpu_seconds "$shell_pid")
}
phase_end() {
  local shell_pid=$BASHPID
  local wall=$((SECONDS - phase_t0)) cpu=$(($(cpu_seconds "$shell_pid") - phase_cpu0))
  printf '== %s took %dm%02ds (CPU %dm%02ds)\n' "$1" $((wall / 60)) $((wall % 60)) $((cpu / 60)) $((cpu % 60))
}
# User and system time, in whole seconds, of the child processes this shell
# (or subshell) $1 has waited for (and of theirs): fields 16 and 17 of
# /proc/PID/stat.
cpu_seconds() {
  local stat
  stat="$(cat "/proc/$1/stat")"
  set -- ${stat##*) }
  echo $(((${14} + ${15}) / $(getconf CLK_TCK)))
}

python3 tools/check-layers.py
phase_start
bash tools/setup.sh
phase_end "setup"
source tools/targets.sh
leilao_probe_targets
load_floor_library="$(tools/load-floor/build.sh)"

# Test lanes: two per core (at most 32) unless LEILAO_TEST_LANES says
# otherwise. The programs spend most of their time waiting on Wine and the X
# server: on two cores four lanes ran the x64 tests in 5m51s, two in 7m45s.
lanes="${LEILAO_TEST_LANES:-$((2 * $(nproc) > 32 ? 32 : 2 * $(nproc)))}"
# CTest starts no further test program while the machine's load average is
# above three per core (LEILAO_TEST_LOAD sets another bound): on a machine
# that also runs other builds and tests (two whole runs at once on 8 cores
# went to a load of 58) the lanes then fill only as the machine has room,
# and the programs running keep their pace instead of all slowing to their
# time-outs together. Alone, this run's own lanes and build stay below it.
# The bound lowers the lanes, never below a floor (two, LEILAO_TEST_FLOOR):
# CTest alone would start nothing at all for as long as other work holds the
# load above the bound. The floor is tools/load-floor/load_floor.c, loaded
# into ctest; while the bound holds tests back, it says so once a minute.
test_load="${LEILAO_TEST_LOAD:-$((3 * $(nproc)))}"
test_floor="${LEILAO_TEST_FLOOR:-2}"
status=0
built=() tested=() tested_dirs=() unbuilt=()

# The tests of one target run while the next target builds: the test
# programs spend most of their time waiting on Wine and the X server, and
# the build takes the processor time and disk they leave: a build beside
# the tests runs at the lowest priority that still moves on beside busy
# programs (see lowest_priority), so the tests' own timing barely changes,
# while a build with no test of ours beside it (the first) keeps the
# priority the run was given (at the lowest, beside other work that never
# sleeps, the first build of a clean run got almost nothing: beside eight
# other builds it had not ended after 47 minutes), and a fuzz
# pass's watchdog watches each step of its set-up, not the whole of it, so
# a slow machine is not taken for a hang. Their output is kept and
# shown whole once they end, before the next target's tests start. The
# targets this machine runs are built first, so that a target only built
# (x86 where 32-bit programs do not run) builds while the tests run.
targets=()
for target in $LEILAO_TARGETS; do targets+=("$target"); done
for target in $LEILAO_BUILD_TARGETS; do
  case " $LEILAO_TARGETS " in *" $target "*) ;; *) targets+=("$target") ;; esac
done
pending_pid="" pending_log="" pending_target="" pending_dir=""

# Puts process $1 (and what it starts) at the lowest CPU priority (nice 19)
# and the lowest I/O priority of the best-effort class. Not the idle
# classes: a build in them gets nothing at all beside a program that never
# sleeps, so ./test.sh beside busy loops would never end.
lowest_priority() {
  renice -n 19 -p "$1" >/dev/null
  if command -v ionice >/dev/null; then ionice -c 2 -n 7 -p "$1" >/dev/null 2>&1 || true; fi
}

run_tests() {
  phase_start
  echo "== $LEILAO_TARGET: tests ($lanes lanes, no new program above a load of $test_load but for the first $test_floor)"
  # CTest's own results (every test's status, read by tools/sum-reports.py
  # for the programs that write no report of their own) are written anew.
  rm -rf "$LEILAO_BUILD_DIR/test-reports" "$LEILAO_BUILD_DIR/Testing/ctest-results.xml"
  # The test programs run side by side in lanes, one program a lane: each
  # lane has its own Xvfb display, Wine prefix and wineserver
  # (tools/with-display.sh), so window tests that move the focus or the
  # activation never race each other. CTest hands out the lanes through the
  # resource file with-display.sh writes; every test asks for one.
  # The programs' output is in their code page, 1252: shown in UTF-8.
  local result=0 floor=$test_floor
  ((floor <= lanes)) || floor=$lanes
  # CTest's own note of a held start, every one to five seconds while the
  # bound holds, gives way to the floor's, once a minute.
  LEILAO_TEST_LANES=$lanes tools/with-display.sh env LD_PRELOAD="$load_floor_library" LEILAO_LOAD_FLOOR="$floor" \
    LEILAO_LOAD_BOUND="$test_load" LEILAO_LOAD_LANES="$lanes" ctest --test-dir "$LEILAO_BUILD_DIR" --output-on-failure \
    --output-junit "$LEILAO_BUILD_DIR/Testing/ctest-results.xml" \
    -j"$lanes" --test-load "$test_load" --resource-spec-file "$LEILAO_BUILD_DIR/test-lanes.json" "$@" 2>&1 |
    sed -u '/^\*\*\*\*\* WAITING, System Load: /d' | python3 tools/from-cp1252.py || result=1
  phase_end "$LEILAO_TARGET: tests"
  return $result
}

# Waits for the tests running in the background, shows their output.
finish_pending_tests() {
  [ -n "$pending_pid" ] || return 0
  wait "$pending_pid" || status=1
  cat "$pending_log"
  rm -f "$pending_log"
  tested+=("$pending_target")
  tested_dirs+=("$pending_dir")
  pending_pid=""
}

for ((index = 0; index < ${#targets[@]}; index++)); do
  target="${targets[$index]}"
  export LEILAO_TARGET=$target
  unset LEILAO_BUILD_DIR
  source tools/env.sh
  echo "== $target: build ($LEILAO_BUILD_DIR)"
  phase_start
  # The benchmarks (never tests) only need to keep compiling: x64 builds them.
  build_args=()
  [ "$target" != x64 ] || build_args=(--target all benchmarks)
  if ! ( (test -z "$pending_pid" || lowest_priority "$BASHPID") && leilao_build "${build_args[@]}"); then
    echo "== $target: the build failed"
    unbuilt+=("$target")
    status=1
    continue
  fi
  phase_end "$target: build"
  built+=("$target")
  case " $LEILAO_TARGETS " in
    *" $target "*) ;;
    *)
      echo "== $LEILAO_SKIPPED_WHY"
      continue
      ;;
  esac
  finish_pending_tests
  if ((index + 1 < ${#targets[@]})); then
    pending_log="$(mktemp)"
    pending_target=$target pending_dir=$LEILAO_BUILD_DIR
    echo "== $target: tests run while the next target builds; their output follows that build"
    run_tests "$@" >"$pending_log" 2>&1 &
    pending_pid=$!
  else
    run_tests "$@" || status=1
    tested+=("$target")
    tested_dirs+=("$LEILAO_BUILD_DIR")
  fi
done
finish_pending_tests

echo "== built: ${built[*]:-none}; tested: ${tested[*]:-none}"
[ ${#unbuilt[@]} -eq 0 ] || echo "== the build failed: ${unbuilt[*]}"
[ -z "$LEILAO_SKIPPED_WHY" ] || echo "== $LEILAO_SKIPPED_WHY"
# The closing line: the cases of every tested target, and never "0 failed"
# when anything (a build, a test program) failed.
python3 tools/sum-reports.py --status "$status" "${tested_dirs[@]}" || status=1
exit $status
