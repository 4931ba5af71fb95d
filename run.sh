#!/usr/bin/env bash
# Installs what is missing, builds Travoken into build/ and runs it. Until the desktop
# program exists, "running it" shows the command-line tool's help.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

scripts/install-deps.sh
scripts/build.sh build
build/tools/vtxtool --help
