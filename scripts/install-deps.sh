#!/usr/bin/env bash
# Installs the Debian packages that building, testing and looking at the
# program need. Quiet and quick when everything is present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build
    clang  # the code is built with clang as well as with gcc
    libgtest-dev libbenchmark-dev
    qt6-base-dev libxkbcommon-dev
    xvfb xauth libxcb1-dev  # a window manager's close request in the solve tests
    dosfstools fusefat  # a FAT file system through FUSE, for the writer's tests
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
