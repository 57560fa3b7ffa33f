#!/usr/bin/env bash
# Builds and runs the benchmarks: scripts/bench.sh [link|sim|disasm|search|memview|reports|gdb ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" test
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(link sim disasm search memview reports gdb settings writers)
targets=()
for n in "${names[@]}"; do targets+=("bench_$n"); done
"$root/scripts/build.sh" --target "${targets[@]}"
for t in "${targets[@]}"; do
    echo "== $t"
    "$root/build/bench/$t"
done
