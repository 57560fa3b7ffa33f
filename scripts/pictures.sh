#!/usr/bin/env bash
# Takes the README's pictures of the real program and writes them to
# doc/pictures/: tests/e2e/readme_pictures drives tavik on a private Xvfb
# display with openbox, as the end-to-end tests do, and keeps each window.
#   scripts/pictures.sh                        builds in build/
#   TAVIK_PICTURES_BUILD=DIR scripts/pictures.sh   builds in DIR, a configured build folder
# A picture whose steps fail is not written; the run fails and leaves the
# screen and the program's output in DIR/e2e-artifacts/ReadmePictures.NAME/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" test
for tool in Xvfb openbox; do
    command -v "$tool" >/dev/null || { echo "scripts/pictures.sh: $tool is missing" >&2; exit 1; }
done

targets=(readme_pictures tavik tavik-tool)
build="${TAVIK_PICTURES_BUILD:-}"
if [ -z "$build" ]; then
    "$root/scripts/build.sh" --target "${targets[@]}"
    build="$root/build"
else
    cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
fi
"$build/tests/e2e/readme_pictures" "$root/doc/pictures"
