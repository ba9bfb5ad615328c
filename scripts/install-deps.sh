#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running the demo need. Safe to run again: when every
# package is already installed it changes nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libcurl4-openssl-dev libpng-dev libjpeg62-turbo-dev libgif-dev zlib1g-dev
  libgtest-dev libgmock-dev libcpp-httplib-dev
  fonts-liberation
  xvfb
  xauth  # xvfb-run, with which the reply text benchmark runs on a virtual display, stops without it
  curl  # the copy and upload benchmark compares against the curl command line
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ "${#missing[@]}" -eq 0 ]; then
  echo "install-deps: all packages are installed"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "install-deps: run this as root to install packages" >&2
    exit 1
  fi
}

as_root env DEBIAN_FRONTEND=noninteractive apt-get update
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${PACKAGES[@]}"
