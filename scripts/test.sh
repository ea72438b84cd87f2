#!/usr/bin/env bash
# Installs what is missing, builds everything (the program, the tests, the benchmarks and the
# checker simulator), and runs every test on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh --tests
./scripts/build.sh all
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
