#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh BUILD_DIR [extra CMake arguments].
# Release optimisation with assertions kept (no -DNDEBUG), Ninja, ccache
# (found by CMake; paths relative to the checkout, so that a fresh clone hits the cache).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$1"
shift
export CCACHE_BASEDIR="$root"
# Trees built with -g (the fuzz and sanitizer trees) would otherwise hash the build folder's
# path, and a fresh clone would miss the cache.
export CCACHE_NOHASHDIR=true

cmake -S "$root" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2" \
    "$@"
cmake --build "$build_dir" -j2
