#!/usr/bin/env bash
# Installs the Debian packages that are missing: those the program needs to build and run, and
# with --tests also those of the tests and the benchmarks. Installing needs root: as root it is
# done at once, otherwise through sudo; a user without sudo is told what is missing and the line
# to run as root, and the script ends with status 1.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev libqt6serialport6
          libxlsxwriter-dev zlib1g-dev fonts-dejavu-core)
if [ "${1:-}" = "--tests" ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth poppler-utils)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# What a user who cannot install is told, on the error output, before the script fails.
refuse() {
  {
    echo "$1: ${missing[*]}"
    echo "Installing them needs root. As root, run:"
    echo "  apt-get update && apt-get install -y ${missing[*]}"
    echo "then run this command again."
  } >&2
  exit 1
}
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo > /dev/null || refuse "Missing Debian packages (and no sudo to install them)"
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq &&
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" ||
  refuse "The missing Debian packages could not be installed"
echo "Installed: ${missing[*]}"
