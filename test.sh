#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#   build/       the whole project (g++, warnings as errors), all unit tests and the end-to-end
#                tests (the program on its own Xvfb) through CTest
#   build-fuzz/  the storage library and its fuzz targets (clang, libFuzzer), run through CTest
#   build-asan/  every unit test under AddressSanitizer and UndefinedBehaviorSanitizer (-O1)
#   build-tsan/  the store's tests with threads or processes (label "threads") under
#                ThreadSanitizer (-O1)
# Exits non-zero when a build or a test fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

scripts/install-deps.sh

scripts/build.sh build -DTRAVOKEN_WERROR=ON
ctest --test-dir build --output-on-failure -j2

CXX=clang++ scripts/build.sh build-fuzz -DTRAVOKEN_FUZZ=ON -DTRAVOKEN_WERROR=ON
ctest --test-dir build-fuzz --output-on-failure -j2 --no-tests=error

scripts/build.sh build-asan -DTRAVOKEN_WERROR=ON -DTRAVOKEN_SANITIZE=address,undefined \
    -DTRAVOKEN_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -g"
ctest --test-dir build-asan --output-on-failure -j2 --label-exclude e2e

scripts/build.sh build-tsan -DTRAVOKEN_WERROR=ON -DTRAVOKEN_SANITIZE=thread \
    -DTRAVOKEN_STORAGE_ONLY=ON "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -g"
ctest --test-dir build-tsan --output-on-failure -j2 --label-regex threads --no-tests=error
