#!/usr/bin/env bash
# Installs what is missing, builds Travoken into build/ and starts it. The program keeps its
# data files in the current directory: the directory run.sh was called from.
set -euo pipefail
caller_dir="$PWD"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "Travoken needs a display: set DISPLAY (or WAYLAND_DISPLAY), or run it without one" >&2
    echo "with QT_QPA_PLATFORM=offscreen ./run.sh" >&2
    exit 1
fi
cd "$caller_dir"
exec "$root/build/travoken"
