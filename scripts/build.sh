#!/usr/bin/env bash
# Configures and builds everything into $BUILD_DIR (default: build/ at the repository root; a relative path is
# taken from the root). Extra arguments go to CMake's configure step, for example
#   bash scripts/build.sh -DPUBLISHER_SERVICE_URL=http://example.org/marobel/dravn/ \
#     -DPUBLISHER_DONATION_URL=http://example.org/marobel/help/doacbr.htm
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-build}"
[[ "$BUILD_DIR" = /* ]] || BUILD_DIR="$ROOT/$BUILD_DIR"

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$BUILD_DIR"
