#!/bin/sh
# Peak resident memory of the viewer showing a package: the program folder
# is assembled in a temporary directory as the installed program has it,
# the viewer runs until it has shown the package for a few seconds, and
# its high-water mark (VmHWM) is read before it is asked to close.
# Usage: peak_memory.sh <viewer folder> <package|none> [seconds to show]
# ("none" measures the program without a scene: the open fails and the
# empty frame stays.)
set -eu
viewer=$1
package=$2
show=${3:-10}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$viewer/tessarine-viewer" "$folder/"
for entry in res locale docs libWelkinOpenGL.so; do
  [ -e "$viewer/$entry" ] && ln -s "$viewer/$entry" "$folder/$entry"
done
[ "$package" = none ] || cp "$package" "$folder/Viewer.zts"
export HOME="$folder/home" TMPDIR="$folder/tmp" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
mkdir -p "$HOME" "$TMPDIR"
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :97 -screen 0 1280x800x24 >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; rm -rf "$folder"' EXIT
  export DISPLAY=:97
  sleep 2
fi
"$folder/tessarine-viewer" &
pid=$!
i=0
until xdotool search --onlyvisible --name '^Tessarine Viewer' >/dev/null 2>&1; do
  i=$((i + 1)); [ "$i" -gt 600 ] && break; sleep 0.5
done
sleep "$show"
peak=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status")
kill -TERM "$pid"
wait "$pid" || true
echo "peak_resident_kB=$peak"
