#!/usr/bin/env bash
# The build as a packager takes it: installed into an empty prefix, the
# installed tool runs; the Debian package holds the same files and says what
# it depends on.
#   install_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "install test: $*" >&2
    exit 1
}

files=(bin/tavik bin/tavik-tool share/applications/tavik.desktop
    share/icons/hicolor/scalable/apps/tavik.svg)

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in "${files[@]}"; do [ -f "$prefix/$f" ] || fail "cmake --install left out $f"; done
[ -x "$prefix/bin/tavik" ] || fail "bin/tavik is not executable"
[ "$("$prefix/bin/tavik-tool" --version)" = "tavik-tool $version" ] ||
    fail "the installed tavik-tool --version says: $("$prefix/bin/tavik-tool" --version)"
line=$("$prefix/bin/tavik-tool" disasm --no-comment --words 03e00008)
[[ $line == 80010000$'\t'03e00008$'\t'jr$'\t'ra$'\t'* ]] ||
    fail "the installed tavik-tool disasm printed: $line"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null
deb=("$scratch"/package/tavik_*.deb)
[ -f "${deb[0]}" ] || fail "cpack made no tavik_*.deb"
contents=$(dpkg-deb -c "${deb[0]}")
for f in "${files[@]}"; do
    grep -q " \./usr/$f\$" <<<"$contents" || fail "the package lacks /usr/$f"
done
depends=$(dpkg-deb -f "${deb[0]}" Depends)
for p in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6; do
    grep -q "\b$p\b" <<<"$depends" || fail "the package's Depends lacks $p: $depends"
done
