#!/bin/sh
# Figures of tessarine-render on the demo package (run after a build, from
# anywhere): the cost per image beyond drawing the frame itself at 1920x1080
# (wall clock, and processor time against the goal of at most 20 %, both
# measured in the same run), and the tour's images per second at 1280x720 in
# one process and in two processes that share the job by slices.
set -eu
build=${1:-$(dirname "$0")/../../build}
tool=$build/tools/tessarine-render
package=$build/viewer/Viewer.zts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY

echo "== per image at 1920x1080 (13 frames of the tour)"
"$tool" "$package" --preset "Around the house" --fps 0.5 --size 1920x1080 --out "$work/big" --timing 2>&1 |
    grep 'timing:'

frames=$(( 24 * 2 + 1 ))  # the 24-second tour at 2 frames a second
echo "== the tour at 1280x720, $frames images"
start=$(date +%s.%N)
"$tool" "$package" --preset "Around the house" --fps 2 --size 1280x720 --out "$work/one" 2>/dev/null
one=$(echo "$(date +%s.%N) - $start" | bc)
start=$(date +%s.%N)
"$tool" "$package" --preset "Around the house" --fps 2 --size 1280x720 --out "$work/two" --frames 0:24 2>/dev/null &
"$tool" "$package" --preset "Around the house" --fps 2 --size 1280x720 --out "$work/two" --frames 25:99 2>/dev/null &
wait
two=$(echo "$(date +%s.%N) - $start" | bc)
printf 'one process:   %.1f s, %.2f images per second (opening the package included)\n' "$one" "$(echo "$frames / $one" | bc -l)"
printf 'two processes: %.1f s, %.2f images per second\n' "$two" "$(echo "$frames / $two" | bc -l)"
test "$(ls "$work/one"/*.png | wc -l)" -eq "$frames" && test "$(ls "$work/two"/*.png | wc -l)" -eq "$frames"
