#!/usr/bin/env bash
# Configures and builds into build/. "build.sh program" builds the program alone (what it needs
# of the libraries and nothing of the tests); "build.sh all" builds the tests, the benchmarks and
# the checker simulator too.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-all}" in
  program)
    # A build tree of its own is made without the tests and benchmarks, whose packages the
    # program does not need; one that exists keeps what it was configured with.
    if [ ! -f build/CMakeCache.txt ]; then
      cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DRURODERU_TESTS=OFF -DRURODERU_BENCH=OFF > /dev/null
    fi
    cmake --build build --parallel "$(nproc)" --target tavo-ruroderu
    ;;
  all)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DRURODERU_TESTS=ON -DRURODERU_BENCH=ON > /dev/null
    cmake --build build --parallel "$(nproc)"
    ;;
  *)
    echo "usage: $0 [program|all]" >&2
    exit 2
    ;;
esac
