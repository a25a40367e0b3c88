#!/usr/bin/env bash
# Sets up what is missing, then builds and tests every target this machine can
# run: x86 and x64 where 32-bit programs run, x64 alone elsewhere. Each target
# has its own build folder, build/<target> (LEILAO_BUILD_ROOT moves build/).
# Extra arguments go to CTest (./test.sh -R framework). Ends with one line
# summing the test cases of every target: "Tests: N passed, N failed".
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
python3 tools/check-layers.py
bash tools/setup.sh
source tools/targets.sh
leilao_probe_targets

status=0
tested=() tested_dirs=() unbuilt=()
for target in $LEILAO_TARGETS; do
  export LEILAO_TARGET=$target
  unset LEILAO_BUILD_DIR
  source tools/env.sh
  echo "== $target: build ($LEILAO_BUILD_DIR)"
  if ! leilao_build; then
    echo "== $target: the build failed, its tests did not run"
    unbuilt+=("$target")
    status=1
    continue
  fi

  echo "== $target: tests"
  rm -rf "$LEILAO_BUILD_DIR/test-reports" "$LEILAO_BUILD_DIR/Testing/Temporary/LastTest.log"
  # The test programs run one after the other: they share one display, and
  # window tests that move focus or activation must not race each other.
  # The programs' output is in their code page, 1252: shown in UTF-8.
  tools/with-display.sh ctest --test-dir "$LEILAO_BUILD_DIR" --output-on-failure \
    -j"${LEILAO_TEST_JOBS:-1}" "$@" 2>&1 | python3 tools/from-cp1252.py || status=1
  tested+=("$target")
  tested_dirs+=("$LEILAO_BUILD_DIR")
done

echo "== tested: ${tested[*]:-none}"
[ ${#unbuilt[@]} -eq 0 ] || echo "== not tested, the build failed: ${unbuilt[*]}"
[ -z "$LEILAO_SKIPPED_WHY" ] || echo "== $LEILAO_SKIPPED_WHY"
if [ ${#tested_dirs[@]} -gt 0 ]; then
  python3 tools/sum-reports.py "${tested_dirs[@]}" || status=1
else
  echo "Tests: 0 passed, 0 failed"
fi
exit $status
