#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test under Wine.
# Ends with "N passed, N failed" (test cases of all test programs).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
python3 tools/check-layers.py
bash tools/setup.sh
source tools/env.sh

cmake -S . -B "$LEILAO_BUILD_DIR" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-i686-mingw32.cmake" \
  -DLZO_ROOT="$LZO_ROOT" >/dev/null
cmake --build "$LEILAO_BUILD_DIR" -j"$(nproc)"

rm -rf "$LEILAO_BUILD_DIR/test-reports"
status=0
# The test programs run one after the other: they share one display, and
# window tests that move focus or activation must not race each other.
tools/with-display.sh ctest --test-dir "$LEILAO_BUILD_DIR" --output-on-failure \
  -j"${LEILAO_TEST_JOBS:-1}" "$@" || status=$?

python3 tools/sum-reports.py "$LEILAO_BUILD_DIR/test-reports" || status=1
exit $status
