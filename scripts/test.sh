#!/usr/bin/env bash
# Installs the packages, builds, and runs every test headless. Honours BUILD_DIR like build.sh. With SANITIZE=1 the
# build is under AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/ unless BUILD_DIR says otherwise.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CONFIGURE=()
if [[ "${SANITIZE:-0}" = 1 ]]; then
  BUILD_DIR="${BUILD_DIR:-build-sanitize}"
  CONFIGURE=(-DPUBLISHER_SANITIZE=ON)
fi
BUILD_DIR="${BUILD_DIR:-build}"
[[ "$BUILD_DIR" = /* ]] || BUILD_DIR="$ROOT/$BUILD_DIR"
export BUILD_DIR

bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/build.sh" "${CONFIGURE[@]}"

export QT_QPA_PLATFORM=offscreen
# A build that found no tests must not pass as green.
ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error -j "$(nproc)"
