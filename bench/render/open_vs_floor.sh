#!/bin/sh
# Opening the demo to its first frame against the fair floor (the same
# package shown by the bare engine), each measured cold in a process of its
# own, alternated over several rounds (the order flips every round so that
# neither side always runs second). Prints both medians and their ratio.
# Usage: open_vs_floor.sh <bench_open_scene> [rounds]
set -eu
bench=$1
rounds=${2:-5}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
i=0
while [ "$i" -lt "$rounds" ]; do
  if [ $((i % 2)) -eq 0 ]; then order="floor open"; else order="open floor"; fi
  for mode in $order; do
    "$bench" "$mode" | sed -n "s/^${mode}_seconds=//p" | sed "s/^/$mode /" >> "$out"
  done
  i=$((i + 1))
done
python3 - "$out" <<'PY'
import statistics, sys
runs = {"open": [], "floor": []}
for line in open(sys.argv[1]):
    mode, seconds = line.split()
    runs[mode].append(float(seconds))
o, f = statistics.median(runs["open"]), statistics.median(runs["floor"])
print("open  runs (s):", " ".join("%.2f" % v for v in runs["open"]))
print("floor runs (s):", " ".join("%.2f" % v for v in runs["floor"]))
print("median open %.2f s, floor %.2f s, ratio %.2f (goal <= 1.3)" % (o, f, o / f))
PY
