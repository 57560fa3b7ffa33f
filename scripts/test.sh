#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite.
#   scripts/test.sh              Release build in build/
#   scripts/test.sh --sanitize   AddressSanitizer and UBSan build in build-asan/: any
#                                report (memory error, leak, undefined behaviour) fails
#   scripts/test.sh --fuzz       clang build in build-fuzz/: every fuzz program for
#                                TAVIK_FUZZ_SECONDS (default 20) s; see scripts/fuzz.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

mode=release
case "${1:-}" in
    "") ;;
    --sanitize) mode=sanitize ;;
    --fuzz)
        "$root/scripts/deps.sh" fuzz
        exec "$root/scripts/fuzz.sh"
        ;;
    *) echo "usage: scripts/test.sh [--sanitize | --fuzz]" >&2; exit 2 ;;
esac

"$root/scripts/deps.sh" test
export QT_QPA_PLATFORM=offscreen
export TAVIK_REQUIRE_E2E=1  # the end-to-end tests may not be left out

if [ "$mode" = release ]; then
    "$root/scripts/build.sh"
    cd "$root/build"
    ctest --output-on-failure -j"$(nproc)" --timeout 300
    exit 0
fi

# Reports end the process with an error, so a test that trips one fails. The
# build needs the same settings: it runs the test programs to list their cases.
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
# -O1 keeps the simulated console quick enough; Debug keeps the assertions;
# -g1 (line tables, no local variables) is all a sanitizer's report needs and
# builds about a third quicker than -g.
# The benchmarks only measure, and the end-to-end tests drive the program at a
# person's pace in real time (the release run covers them): both stay out of this build.
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DTAVIK_SANITIZE=ON -DTAVIK_WERROR=ON -DTAVIK_BUILD_BENCH=OFF -DTAVIK_BUILD_E2E=OFF >/dev/null
cmake --build "$root/build-asan" -j"$(nproc)"
cd "$root/build-asan"
ctest --output-on-failure -j"$(nproc)" --timeout 600
