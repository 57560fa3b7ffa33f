#!/usr/bin/env bash
# Installs the Debian packages Tavik needs to build, test and run, when missing.
#   scripts/deps.sh [run|test|bench|fuzz]
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev                # the GUI toolkit
    libgtest-dev libgmock-dev   # the test framework
    libbenchmark-dev            # the benchmarks
    gcc-mipsel-linux-gnu binutils-mipsel-linux-gnu  # builds the simulated console's programs
    qemu-user                   # cross-checks the interpreter against another MIPS CPU
    libcapstone-dev             # the disassembler benchmark's reference
    fonts-dejavu-core           # text metrics for the offscreen GUI tests
    fonts-noto-cjk              # the default display font: monospace with Japanese glyphs
)
case "${1:-test}" in
    run) packages+=(xvfb xauth fonts-ipafont-gothic) ;;  # a display when there is none; Japanese captions
    fuzz) packages+=(clang libclang-rt-14-dev) ;;  # libFuzzer and clang's sanitizer runtimes
    # A real debugger attaches to the GDB server's tests; the end-to-end tests run the
    # program on a private X server with a window manager and XTEST input.
    # qemu-system-mips is a second real GDB stub: a bare-metal MIPS machine.
    test) packages+=(gdb-multiarch xvfb openbox libx11-dev libxtst-dev qemu-system-mips) ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
