#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Travoken need, only those missing.
# Runs apt-get as root directly, or through sudo for anyone else.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
    libcli11-dev qt6-base-dev qt6-qpa-plugins libsimpleini-dev
    locales
    # the printing test reads the PDF it prints back
    poppler-utils
    # the end-to-end tests: an X server and window manager, keys and clicks, the clipboard,
    # screenshots, and the accessibility tree on a private D-Bus session, read from Python
    xvfb openbox xdotool xclip x11-apps
    dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
)

missing=()
for package in "${packages[@]}"; do
    status="$(dpkg -s "$package" 2>/dev/null || true)"
    if [[ "$status" != *"Status: install ok installed"* ]]; then
        missing+=("$package")
    fi
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

as_root=()
if ((EUID != 0)); then
    as_root=(sudo)
fi
echo "Installing missing packages: ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
