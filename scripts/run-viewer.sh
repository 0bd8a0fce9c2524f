#!/usr/bin/env bash
# Starts the viewer from its program folder. With a display it simply runs;
# without one it starts a private Xvfb, lets the program render, saves a
# screenshot, prints its path and shuts everything down again.
set -euo pipefail
folder=$(cd "${1:?program folder}" && pwd)
viewer="$folder/tessarine-viewer"
seconds=${TESSARINE_SCREENSHOT_DELAY:-8}

if [[ -n "${DISPLAY:-}" ]]; then
  exec "$viewer"
fi

shot="$folder/../screenshot.png"
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp +extension GLX -noreset 2>/dev/null)
xvfb_pid=$!
read -r display <&3
export DISPLAY=":$display" LIBGL_ALWAYS_SOFTWARE=1

"$viewer" &
viewer_pid=$!
cleanup() {
  kill "$viewer_pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$viewer_pid" 2>/dev/null || break; sleep 0.2; done
  kill -9 "$viewer_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if ! timeout 60 xdotool search --sync --onlyvisible --name "Tessarine Viewer" >/dev/null 2>&1; then
  echo "run-viewer: the viewer window did not appear" >&2
  exit 1
fi
sleep "$seconds"
import -display "$DISPLAY" -window root "$shot"
echo "Screenshot of the running viewer: $(cd "$(dirname "$shot")" && pwd)/$(basename "$shot")"
