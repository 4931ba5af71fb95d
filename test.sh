#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#   build/       the whole project (g++, warnings as errors), all unit tests and the end-to-end
#                tests (the program on its own Xvfb) through CTest
#   build-fuzz/  the storage library and its fuzz targets (clang, libFuzzer), run through CTest
# Exits non-zero when a build or a test fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

scripts/install-deps.sh

scripts/build.sh build -DTRAVOKEN_WERROR=ON
ctest --test-dir build --output-on-failure -j2

CXX=clang++ scripts/build.sh build-fuzz -DTRAVOKEN_FUZZ=ON -DTRAVOKEN_WERROR=ON
ctest --test-dir build-fuzz --output-on-failure -j2 --no-tests=error
