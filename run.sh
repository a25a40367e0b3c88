#!/usr/bin/env bash
# Sets up what is missing, builds everything and starts the program under Wine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/setup.sh
source tools/env.sh

cmake -S . -B "$LEILAO_BUILD_DIR" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-i686-mingw32.cmake" \
  -DLZO_ROOT="$LZO_ROOT" >/dev/null
cmake --build "$LEILAO_BUILD_DIR" -j"$(nproc)"

if [ -x tools/run-client.sh ] && [ -f "$LEILAO_BUILD_DIR/client/leilao.exe" ]; then
  exec tools/run-client.sh "$@"
fi
echo "Everything is built, but the auction client itself is not built yet:"
echo "there is no program window to start. Run ./test.sh to run the tests."
