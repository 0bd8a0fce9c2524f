#!/usr/bin/env python3
"""Writes a synthetic scene of about one million triangles (a rolling
terrain grid, one model, one object set with a sun) and packs it with the
packer: the large package of the memory benchmark.

Usage: make_synthetic_package.py <tessarine-pack> <output.zts> [triangles]
"""
import json
import math
import os
import subprocess
import sys
import tempfile


def main():
    packer, output = sys.argv[1], sys.argv[2]
    triangles = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_000
    cells = int(math.ceil(math.sqrt(triangles / 2)))
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "grid.obj"), "w") as obj:
            size = 200.0
            for j in range(cells + 1):
                for i in range(cells + 1):
                    x = size * i / cells - size / 2
                    z = size * j / cells - size / 2
                    y = 2.0 * math.sin(x * 0.1) * math.cos(z * 0.1)
                    obj.write("v %.4f %.4f %.4f\n" % (x, y, z))
            row = cells + 1
            for j in range(cells):
                for i in range(cells):
                    a = j * row + i + 1
                    b, c, d = a + 1, a + row, a + row + 1
                    obj.write("f %d %d %d\nf %d %d %d\n" % (a, c, b, b, c, d))
        scene = {
            "version": 2004,
            "models": {"Grid": {"file": "grid.obj"}},
            "objectSets": [{
                "name": "Grid",
                "entities": [{"model": "Grid"}],
                "lights": [],
            }],
        }
        description = os.path.join(folder, "grid.json")
        with open(description, "w") as out:
            json.dump(scene, out, indent=2)
        subprocess.run([packer, description, output], check=True)
    print("%d triangles in %s" % (2 * cells * cells, output))


if __name__ == "__main__":
    main()
