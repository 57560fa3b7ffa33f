#!/usr/bin/env bash
# Installs what is missing, builds Tavik and starts it (by default on the
# simulated console). Without a display it runs under a virtual X server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" run
"$root/scripts/build.sh" --target tavik tavik-tool
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running under Xvfb (nothing will be visible)."
    exec xvfb-run -a "$root/build/tavik" "$@"
fi
exec "$root/build/tavik" "$@"
