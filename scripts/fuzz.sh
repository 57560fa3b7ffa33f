#!/usr/bin/env bash
# Builds the fuzz programs of fuzz/ with clang (libFuzzer, AddressSanitizer,
# UBSan) in build-fuzz/ and runs them.
#   scripts/fuzz.sh                 every program for TAVIK_FUZZ_SECONDS (default 20)
#                                   seconds, TAVIK_FUZZ_JOBS (default 2) at a time
#   scripts/fuzz.sh NAME [SECONDS]  one program (NAME as in fuzz/CMakeLists.txt)
#   scripts/fuzz.sh --list          the programs' names
# A crash, a leak, an input that runs longer than TAVIK_FUZZ_TIMEOUT (default 10)
# seconds or a broken invariant fails the run; the input that did it is kept in
# build-fuzz/findings/NAME/ (replay it: build-fuzz/fuzz/NAME_fuzz FILE), the log
# in build-fuzz/logs/NAME.log. What the fuzzers found worth keeping stays in
# build-fuzz/corpus/NAME/ for the next run. TAVIK_FUZZ_BUILD names another
# build folder than build-fuzz/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAVIK_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${TAVIK_FUZZ_SECONDS:-20}"
jobs="${TAVIK_FUZZ_JOBS:-2}"
timeout="${TAVIK_FUZZ_TIMEOUT:-10}"

usage() {
    echo "usage: scripts/fuzz.sh [--list | NAME [SECONDS]]" >&2
    exit 2
}
only=""
case "${1:-}" in
    "") ;;
    --list) only=--list ;;
    -*) usage ;;
    *)
        only="$1"
        [ $# -ge 2 ] && seconds="$2"
        [ $# -le 2 ] || usage
        ;;
esac
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "scripts/fuzz.sh: seconds must be a positive number" >&2; exit 2; }

command -v clang++ >/dev/null || { echo "scripts/fuzz.sh: clang++ is missing (scripts/deps.sh fuzz)" >&2; exit 1; }
cmake -S "$root" -B "$build" -DTAVIK_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O2" -DTAVIK_WERROR=ON >/dev/null
mapfile -t targets <"$build/fuzz_targets.txt"
if [ "$only" = --list ]; then
    printf '%s\n' "${targets[@]}"
    exit 0
fi
if [ -n "$only" ]; then
    printf '%s\n' "${targets[@]}" | grep -qx "$only" || {
        echo "scripts/fuzz.sh: no fuzz program $only (scripts/fuzz.sh --list)" >&2
        exit 2
    }
    targets=("$only")
fi
cmake --build "$build" -j"$jobs" --target tavik_fuzz_seeds "${targets[@]/%/_fuzz}"

cd "$build"
rm -rf seeds
./fuzz/tavik_fuzz_seeds seeds
mkdir -p logs

# The readers that take a path get the fuzzer's bytes through a scratch file:
# in memory when the machine offers it.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
# Any report ends the process, so libFuzzer keeps the input that caused it.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1

run_one() {
    local name="$1"
    local dirs=("corpus/$name")
    [ -d "seeds/$name" ] && dirs+=("seeds/$name")
    [ -d "$root/fuzz/corpus/$name" ] && dirs+=("$root/fuzz/corpus/$name")
    mkdir -p "corpus/$name" "findings/$name"
    if "./fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
        -artifact_prefix="findings/$name/" -print_final_stats=1 "${dirs[@]}" \
        >"logs/$name.log" 2>&1; then
        local runs
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "logs/$name.log")
        echo "ok    $name: ${runs:-?} inputs in ${seconds} s"
        echo ok >"logs/$name.status"
    else
        echo "FAIL  $name: see $build/logs/$name.log; the input is in $build/findings/$name/"
        echo fail >"logs/$name.status"
    fi
}

rm -f logs/*.status
for name in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    run_one "$name" &
done
wait
# A program that stopped on a finding leaves its scratch folder behind.
for folder in "${TMPDIR:-/tmp}"/tavik-fuzz-*; do
    [ -d "$folder" ] || continue
    kill -0 "${folder##*-}" 2>/dev/null || rm -rf "$folder"
done

failed=0
for name in "${targets[@]}"; do
    if [ "$(cat "logs/$name.status" 2>/dev/null)" != ok ]; then
        failed=1
        echo "--- $name ---" >&2
        grep -E "ERROR|invariant broken|SUMMARY|Test unit written" "logs/$name.log" | head -8 >&2 || true
    fi
done
exit $failed
