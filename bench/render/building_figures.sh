#!/bin/sh
# The real-size building figures, each side by side with its floor in one
# run, on test buildings of bench/pack/make_test_building.py:
#   - a moving frame inside the first room of the largest building against
#     the same room of the first (smallest) one (goal <= 1.5);
#   - a moving frame with the whole largest building in view at reduction
#     "3" against "1 (no reduction)" (goal <= 0.5) and the share of pixels
#     that differ between the two by more than 16/255 (goal <= 2 %);
#   - packing the largest building and one connected mesh of the same size
#     against the importer library reading the same file alone, processor
#     time (goal <= 2) and peak memory against the mesh's raw bytes (goal <= 3);
#   - the viewer's peak memory on the largest package against its raw
#     vertex, index and texture bytes (goal <= 2);
#   - open to first frame against the bare engine on the same package (goal <= 1.5);
#   - the collision tree build against bare Embree (goal <= 1.2).
# Usage: building_figures.sh BUILD_DIR [TRIANGLES ...]   (default 1000000 4000000)
# The packages stay in $BUILDING_BENCH_DIR when it is set (and are reused).
set -eu
build=$(cd "$1" && pwd)
shift
sizes=${*:-1000000 4000000}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=${BUILDING_BENCH_DIR:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
pack=$build/tools/tessarine-pack
bench=$build/bench/render/bench_building
floor=$build/bench/pack/bench_import_floor
open_bench=$build/bench/render/bench_open_scene
results=$work/results.txt
: > "$results"

# Runs a command; appends "<label>_cpu=, <label>_peak_kB=, <label>_wall=" to the results.
measure() {
  label=$1
  shift
  python3 - "$label" "$results" "$@" <<'PY'
import resource, subprocess, sys, time
label, results, command = sys.argv[1], sys.argv[2], sys.argv[3:]
start = time.monotonic()
subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
wall = time.monotonic() - start
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
with open(results, "a") as out:
    out.write("%s_cpu=%.2f\n%s_peak_kB=%d\n%s_wall=%.2f\n" % (label, usage.ru_utime + usage.ru_stime, label, usage.ru_maxrss, label, wall))
PY
}

first=""
last=""
for n in $sizes; do
  dir=$work/building-$n
  [ -f "$dir/building.obj" ] || python3 "$source_dir/bench/pack/make_test_building.py" "$dir" --triangles "$n" >&2
  if [ ! -f "$dir/building.zts" ]; then
    measure "pack_building_$n" "$pack" "$dir/building.json" "$dir/building.zts"
    measure "floor_building_$n" "$floor" "$dir/building.obj"
  fi
  [ -z "$first" ] && first=$n
  last=$n
done
big=$work/building-$last/building.zts
small=$work/building-$first/building.zts

# One connected mesh of the largest size: a rolling terrain grid.
grid=$work/grid-$last
if [ ! -f "$grid/grid.zts" ]; then
  mkdir -p "$grid"
  python3 - "$grid" "$last" <<'PY'
import json, math, os, sys
folder, triangles = sys.argv[1], int(sys.argv[2])
cells = int(math.ceil(math.sqrt(triangles / 2)))
with open(os.path.join(folder, "grid.obj"), "w") as obj:
    size = 400.0
    rows = []
    for j in range(cells + 1):
        for i in range(cells + 1):
            x, z = size * i / cells - size / 2, size * j / cells - size / 2
            rows.append("v %.4f %.4f %.4f\n" % (x, 2.0 * math.sin(x * 0.1) * math.cos(z * 0.1), z))
        if len(rows) > 100000:
            obj.write("".join(rows)); rows = []
    obj.write("".join(rows)); rows = []
    row = cells + 1
    for j in range(cells):
        for i in range(cells):
            a = j * row + i + 1
            rows.append("f %d %d %d\nf %d %d %d\n" % (a, a + row, a + 1, a + 1, a + row, a + row + 1))
        if len(rows) > 100000:
            obj.write("".join(rows)); rows = []
    obj.write("".join(rows))
json.dump({"version": 2004, "unit": "metre", "models": {"Grid": {"file": "grid.obj"}},
           "objectSets": [{"entities": [{"model": "Grid"}]}]}, open(os.path.join(folder, "grid.json"), "w"))
PY
  measure "pack_grid_$last" "$pack" "$grid/grid.json" "$grid/grid.zts"
  measure "floor_grid_$last" "$floor" "$grid/grid.obj"
fi

# Raw bytes of the largest package as the bare engine loads it.
TESSARINE_BENCH_PACKAGE=$big "$open_bench" raw | grep '^raw_' | sed "s/^/big_/" >> "$results"
TESSARINE_BENCH_PACKAGE=$grid/grid.zts "$open_bench" raw | grep '^raw_' | sed "s/^/grid_/" >> "$results"

# The room, alternated between the two buildings.
i=0
while [ "$i" -lt 3 ]; do
  for which in small big; do
    eval package=\$$which
    "$bench" room "$package" | sed -n "s/^room_\(ms\|triangles\)=/room_${which}_\1=/p" >> "$results"
  done
  i=$((i + 1))
done
"$bench" whole "$big" | grep '^whole_' | sed 's/ .*//' >> "$results"
"$bench" collision "$big" | grep '^collision_\|^embree_' | sed 's/ .*//' >> "$results"
TESSARINE_BENCH_PACKAGE=$big sh "$here/open_vs_floor.sh" "$open_bench" 3 | tail -1 | sed 's/^/open_line=/' >> "$results"
sh "$here/peak_memory.sh" "$build/viewer" "$big" 10 | sed 's/^/viewer_/' >> "$results"

python3 - "$results" "$first" "$last" <<'PY'
import re, statistics, sys
values = {}
for line in open(sys.argv[1]):
    key, _, value = line.strip().partition("=")
    values.setdefault(key, []).append(value)
first, last = sys.argv[2], sys.argv[3]
def number(key, pick=statistics.median):
    return pick([float(v) for v in values[key]]) if key in values else float("nan")
rows = []
def row(name, measured, floor, ratio, goal, note=""):
    met = "met" if ratio == ratio and ratio <= goal else "NOT met"
    rows.append("%-58s %12s %12s %7.2f  <= %-4g %s %s" % (name, measured, floor, ratio, goal, met, note))
room_big, room_small = number("room_big_ms"), number("room_small_ms")
row("moving frame in the room, %s vs %s triangles" % (last, first), "%.1f ms" % room_big, "%.1f ms" % room_small,
    room_big / room_small, 1.5, "(%d vs %d triangles drawn)" % (number("room_big_triangles"), number("room_small_triangles")))
row("whole %s building moving, \"3\" vs \"1\"" % last, "%.1f ms" % number("whole_reduced_ms"),
    "%.1f ms" % number("whole_full_ms"), number("whole_ratio"), 0.5)
row("  pixels differing by more than 16/255", "%.2f %%" % (100 * number("whole_differing")), "", number("whole_differing") * 100, 2)
for kind in ("building", "grid"):
    cpu, floor = number("pack_%s_%s_cpu" % (kind, last)), number("floor_%s_%s_cpu" % (kind, last))
    row("packing the %s of %s triangles vs the importer alone, CPU" % (kind, last), "%.1f s" % cpu, "%.1f s" % floor, cpu / floor, 2)
    raw = number("%s_raw_geometry_bytes" % ("big" if kind == "building" else "grid"))
    peak = number("pack_%s_%s_peak_kB" % (kind, last)) * 1024
    row("  packer's peak memory vs the mesh's raw bytes", "%.0f MB" % (peak / 2**20), "%.0f MB" % (raw / 2**20), peak / raw, 3)
raw = number("big_raw_geometry_bytes") + number("big_raw_texture_bytes")
viewer = number("viewer_peak_resident_kB") * 1024
row("viewer's peak memory on the %s package vs raw bytes" % last, "%.0f MB" % (viewer / 2**20), "%.0f MB" % (raw / 2**20), viewer / raw, 2)
line = values.get("open_line", [""])[0]
m = re.search(r"median open ([0-9.]+) s, floor ([0-9.]+) s, ratio ([0-9.]+)", line)
if m:
    row("open -> first frame on the %s package vs the bare engine" % last, m.group(1) + " s", m.group(2) + " s", float(m.group(3)), 1.5)
row("collision tree build vs bare Embree", "%.0f ms" % number("collision_ms"), "%.0f ms" % number("embree_ms"),
    number("collision_ratio"), 1.2)
print("%-58s %12s %12s %7s  %s" % ("figure", "measured", "floor", "ratio", "goal"))
print("\n".join(rows))
PY
