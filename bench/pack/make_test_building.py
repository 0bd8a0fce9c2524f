#!/usr/bin/env python3
"""Writes a test building of about a given number of triangles: storeys of
rooms in a grid, each room with its floor, walls with door openings, a desk,
a chair and two plants, a stair in the first room of every storey and a
roof. One OBJ group per element ("S1_R2_3_desk"), a handful of materials, a
scene description for the packer beside it with two views: "Room" inside
the first room of the ground floor (the same room at every size) and
"Whole", the whole building from outside.

The size grows by adding rooms, not by making rooms finer: a room holds
about the same triangles at every size (--room-triangles), so the view from
inside a room sees the same at 1M as at 10M. Output is the same for the same
arguments (no randomness).

Usage: make_test_building.py OUTPUT_DIR [--triangles N] [--room-triangles N] [--pack PACKER OUTPUT.zts]
"""
import argparse
import json
import math
import os
import subprocess
import sys

ROOM = 4.0        # room width and depth, metres
HEIGHT = 3.0      # storey height
WALL = 0.12       # wall thickness
SLAB = 0.2        # floor slab thickness
DOOR = 0.9        # door width
DOOR_HEIGHT = 2.1

MATERIALS = {
    "wall": (0.86, 0.84, 0.80),
    "floor": (0.55, 0.45, 0.35),
    "wood": (0.60, 0.42, 0.25),
    "fabric": (0.20, 0.30, 0.55),
    "pot": (0.65, 0.35, 0.25),
    "leaves": (0.20, 0.55, 0.20),
    "stair": (0.70, 0.70, 0.72),
}


class ObjWriter:
    """Buffers OBJ text; vertices numbered from 1 across the whole file."""

    def __init__(self, out):
        self.out = out
        self.vertices = 0
        self.triangles = 0
        self.elements = 0
        self.parts = []
        self.material = None

    def flush(self):
        if self.parts:
            self.out.write("".join(self.parts))
            self.parts = []

    def group(self, name, material):
        self.elements += 1
        self.parts.append("g %s\n" % name)
        if material != self.material:
            self.parts.append("usemtl %s\n" % material)
            self.material = material
        if len(self.parts) > 4096:
            self.flush()

    def box(self, x0, y0, z0, x1, y1, z1):
        v = self.vertices
        p = self.parts
        for (x, y, z) in ((x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
                          (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)):
            p.append("v %.4f %.4f %.4f\n" % (x, y, z))
        # Outward faces, counter-clockwise seen from outside.
        for (a, b, c, d) in ((1, 4, 3, 2), (5, 6, 7, 8), (1, 2, 6, 5),
                             (4, 8, 7, 3), (1, 5, 8, 4), (2, 3, 7, 6)):
            p.append("f %d %d %d\nf %d %d %d\n" % (v + a, v + b, v + c, v + a, v + c, v + d))
        self.vertices += 8
        self.triangles += 12

    def cylinder(self, cx, y0, cz, radius, height, segments):
        v = self.vertices
        p = self.parts
        for i in range(segments):
            a = 2 * math.pi * i / segments
            x, z = cx + radius * math.cos(a), cz + radius * math.sin(a)
            p.append("v %.4f %.4f %.4f\nv %.4f %.4f %.4f\n" % (x, y0, z, x, y0 + height, z))
        p.append("v %.4f %.4f %.4f\n" % (cx, y0 + height, cz))
        top = v + 2 * segments + 1
        for i in range(segments):
            j = (i + 1) % segments
            b0, t0, b1, t1 = v + 2 * i + 1, v + 2 * i + 2, v + 2 * j + 1, v + 2 * j + 2
            p.append("f %d %d %d\nf %d %d %d\nf %d %d %d\n" % (b0, t0, t1, b0, t1, b1, t0, top, t1))
        self.vertices += 2 * segments + 1
        self.triangles += 3 * segments

    def sphere(self, cx, cy, cz, radius, rings, segments):
        v = self.vertices
        p = self.parts
        p.append("v %.4f %.4f %.4f\n" % (cx, cy + radius, cz))
        for r in range(1, rings):
            phi = math.pi * r / rings
            y = cy + radius * math.cos(phi)
            s = radius * math.sin(phi)
            for i in range(segments):
                a = 2 * math.pi * i / segments
                p.append("v %.4f %.4f %.4f\n" % (cx + s * math.cos(a), y, cz + s * math.sin(a)))
        p.append("v %.4f %.4f %.4f\n" % (cx, cy - radius, cz))
        north, south = v + 1, v + 2 + (rings - 1) * segments

        def ring(r, i):
            return v + 2 + (r - 1) * segments + (i % segments)

        for i in range(segments):
            p.append("f %d %d %d\n" % (north, ring(1, i + 1), ring(1, i)))
            p.append("f %d %d %d\n" % (south, ring(rings - 1, i), ring(rings - 1, i + 1)))
        for r in range(1, rings - 1):
            for i in range(segments):
                a, b = ring(r, i), ring(r, i + 1)
                c, d = ring(r + 1, i), ring(r + 1, i + 1)
                p.append("f %d %d %d\nf %d %d %d\n" % (a, b, d, a, d, c))
        self.vertices += 2 + (rings - 1) * segments
        self.triangles += 2 * segments * (rings - 1)


def sphere_triangles(rings, segments):
    return 2 * segments * (rings - 1)


def plant_resolution(triangles):
    """Rings and segments of a foliage sphere of about `triangles`."""
    rings = max(3, int(round(math.sqrt(triangles / 4.0))))
    segments = max(4, int(round(triangles / (2.0 * (rings - 1)))))
    return rings, segments


def layout(rooms):
    storeys = max(1, min(8, int(round(math.sqrt(rooms) / 3.0))))
    per_storey = int(math.ceil(rooms / storeys))
    columns = int(math.ceil(math.sqrt(per_storey)))
    rows = int(math.ceil(per_storey / columns))
    return storeys, columns, rows


def wall_with_door(w, name, material, x0, z0, x1, z1, y0, along_x):
    """A wall from (x0, z0) to (x1, z1) with a door in its middle: three boxes."""
    w.group(name, material)
    t = WALL / 2
    y1 = y0 + HEIGHT
    if along_x:
        mid = (x0 + x1) / 2
        w.box(x0, y0, z0 - t, mid - DOOR / 2, y1, z0 + t)
        w.box(mid + DOOR / 2, y0, z0 - t, x1, y1, z0 + t)
        w.box(mid - DOOR / 2, y0 + DOOR_HEIGHT, z0 - t, mid + DOOR / 2, y1, z0 + t)
    else:
        mid = (z0 + z1) / 2
        w.box(x0 - t, y0, z0, x0 + t, y1, mid - DOOR / 2)
        w.box(x0 - t, y0, mid + DOOR / 2, x0 + t, y1, z1)
        w.box(x0 - t, y0 + DOOR_HEIGHT, mid - DOOR / 2, x0 + t, y1, mid + DOOR / 2)


def plain_wall(w, name, material, x0, z0, x1, z1, y0, along_x):
    w.group(name, material)
    t = WALL / 2
    if along_x:
        w.box(x0, y0, z0 - t, x1, y0 + HEIGHT, z0 + t)
    else:
        w.box(x0 - t, y0, z0, x0 + t, y0 + HEIGHT, z1)


def furnish(w, prefix, x, y, z, plant):
    """Desk, chair and two plants of a room whose corner is (x, y, z)."""
    w.group(prefix + "desk", "wood")
    dx, dz = x + 1.2, z + 1.0
    w.box(dx, y + 0.72, dz, dx + 1.4, y + 0.76, dz + 0.7)
    for (lx, lz) in ((dx, dz), (dx + 1.35, dz), (dx, dz + 0.65), (dx + 1.35, dz + 0.65)):
        w.box(lx, y, lz, lx + 0.05, y + 0.72, lz + 0.05)
    w.group(prefix + "chair", "fabric")
    cx, cz = dx + 0.45, dz + 0.9
    w.box(cx, y + 0.42, cz, cx + 0.45, y + 0.47, cz + 0.45)
    w.box(cx, y + 0.47, cz + 0.4, cx + 0.45, y + 0.95, cz + 0.45)
    for (lx, lz) in ((cx, cz), (cx + 0.41, cz), (cx, cz + 0.41), (cx + 0.41, cz + 0.41)):
        w.box(lx, y, lz, lx + 0.04, y + 0.42, lz + 0.04)
    rings, segments = plant
    for k, (px, pz) in enumerate(((x + 3.4, z + 3.4), (x + 3.4, z + 2.3))):
        w.group("%splant%d_pot" % (prefix, k + 1), "pot")
        w.cylinder(px, y, pz, 0.18, 0.35, 12)
        w.group("%splant%d_leaves" % (prefix, k + 1), "leaves")
        w.sphere(px, y + 0.8, pz, 0.35, rings, segments)


def stair(w, name, x, y, z):
    """A straight flight along z in the room's west strip, to the next storey."""
    w.group(name, "stair")
    steps = 16
    rise = HEIGHT / steps
    for s in range(steps):
        w.box(x + 0.2, y + s * rise, z + 0.3 + s * 0.2, x + 1.0, y + (s + 1) * rise, z + 0.5 + s * 0.2)


def room_fixed_triangles():
    # floor 12, two walls with doors 72, desk 60, chair 72, two pots 72, stair share 192
    return 12 + 72 + 60 + 72 + 72


def build(directory, triangles, room_triangles):
    rooms = max(1, int(round(triangles / float(room_triangles))))
    storeys, columns, rows = layout(rooms)
    total_rooms = storeys * columns * rows
    # Whatever the walls, furniture and stairs leave of the target goes into
    # the foliage of the plants, two per room.
    fixed = total_rooms * room_fixed_triangles() + storeys * 16 * 12 + 12
    fixed += storeys * (columns + rows) * 12  # outer walls
    per_plant = max(24, (triangles - fixed) / (2.0 * total_rooms))
    plant = plant_resolution(per_plant)

    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "building.mtl"), "w") as mtl:
        for name, (r, g, b) in MATERIALS.items():
            mtl.write("newmtl %s\nKa %.3f %.3f %.3f\nKd %.3f %.3f %.3f\nKs 0 0 0\nd 1\n\n" % (name, r, g, b, r, g, b))
    with open(os.path.join(directory, "building.obj"), "w") as out:
        w = ObjWriter(out)
        out.write("# test building: %d storeys of %d x %d rooms\nmtllib building.mtl\n" % (storeys, columns, rows))
        for s in range(storeys):
            y = s * HEIGHT
            for r in range(rows):
                for c in range(columns):
                    x, z = c * ROOM, r * ROOM
                    prefix = "S%d_R%d_%d_" % (s, c, r)
                    w.group(prefix + "floor", "floor")
                    w.box(x, y - SLAB, z, x + ROOM, y, z + ROOM)
                    wall_with_door(w, prefix + "wall_south", "wall", x, z, x + ROOM, z, y, True)
                    wall_with_door(w, prefix + "wall_west", "wall", x, z, x, z + ROOM, y, False)
                    furnish(w, prefix, x, y, z, plant)
                    if r == 0 and c == 0:
                        stair(w, "S%d_stair" % s, x, y, z)
            for c in range(columns):
                plain_wall(w, "S%d_outer_north_%d" % (s, c), "wall", c * ROOM, rows * ROOM,
                           (c + 1) * ROOM, rows * ROOM, y, True)
            for r in range(rows):
                plain_wall(w, "S%d_outer_east_%d" % (s, r), "wall", columns * ROOM, r * ROOM,
                           columns * ROOM, (r + 1) * ROOM, y, False)
        w.group("roof", "floor")
        w.box(0, storeys * HEIGHT - SLAB, 0, columns * ROOM, storeys * HEIGHT, rows * ROOM)
        w.flush()

    width, depth, height = columns * ROOM, rows * ROOM, storeys * HEIGHT
    room_eye = [2.6, 1.6, 0.6]
    room_look = [2.0, 1.0, 4.0]
    whole_eye = [width * 1.6 + 10, height * 1.5 + 5, -depth * 0.9 - 10]
    whole_look = [width / 2, height / 2, depth / 2]
    description = {
        "version": 2004,
        "unit": "metre",
        "models": {"Building": {"file": "building.obj"}},
        "objectSets": [{"entities": [{"model": "Building"}]}],
        "settings": {"CameraPosition": room_eye, "CameraLookAt": room_look, "CameraFOVDegrees": 60,
                     "ConstTable": {"HitDepth": 0.05}},
        "presets": [
            {"type": "view", "name": "Room", "position": room_eye, "lookAt": room_look, "fieldOfViewDegrees": 60},
            {"type": "view", "name": "Whole", "position": whole_eye, "lookAt": whole_look, "fieldOfViewDegrees": 60},
        ],
    }
    with open(os.path.join(directory, "building.json"), "w") as out:
        json.dump(description, out, indent=2)
    return {"triangles": w.triangles, "elements": w.elements, "storeys": storeys, "columns": columns, "rows": rows,
            "plant": plant, "room": [room_eye, room_look], "whole": [whole_eye, whole_look]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("directory")
    parser.add_argument("--triangles", type=int, default=1_000_000)
    parser.add_argument("--room-triangles", type=int, default=10_000)
    parser.add_argument("--pack", nargs=2, metavar=("PACKER", "OUTPUT"))
    args = parser.parse_args()
    if not 100 <= args.triangles <= 100_000_000:
        sys.exit("--triangles %d is outside 100..100000000" % args.triangles)
    if not 500 <= args.room_triangles <= 1_000_000:
        sys.exit("--room-triangles %d is outside 500..1000000" % args.room_triangles)
    made = build(args.directory, args.triangles, min(args.room_triangles, args.triangles))
    print("%d triangles, %d elements, %d storeys of %d x %d rooms in %s" % (
        made["triangles"], made["elements"], made["storeys"], made["columns"], made["rows"],
        os.path.join(args.directory, "building.obj")))
    if args.pack:
        subprocess.run([args.pack[0], os.path.join(args.directory, "building.json"), args.pack[1]], check=True)


if __name__ == "__main__":
    main()
