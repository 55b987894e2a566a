#!/usr/bin/env bash
# Sets up the machine, builds and runs every test. With an argument, uses that
# CMake preset (dev, asan, release); the default is dev.
set -euo pipefail
cd "$(dirname "$0")/.."

PRESET="${1:-dev}"
./scripts/setup.sh
cmake --preset "$PRESET"
cmake --build --preset "$PRESET"
ctest --preset "$PRESET" -j"$(nproc)"
