#!/usr/bin/env bash
# Configures and builds Tavik in build/ (Release). Extra arguments go to the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DTAVIK_WERROR=ON >/dev/null
cmake --build "$root/build" -j"$(nproc)" "$@"
