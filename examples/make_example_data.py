#!/usr/bin/env python3
"""Writes the example data set soil_carbon.txt: a smooth soil-carbon field
sampled at 400 scattered points of a 1 km square, with measurement noise.
Deterministic (fixed seed), so the committed file can be made again."""
import math
import random

rng = random.Random(20261217)
with open("soil_carbon.txt", "w", newline="\n") as out:
    out.write("easting northing carbon\n")
    for _ in range(400):
        x = rng.uniform(0.0, 1000.0)
        y = rng.uniform(0.0, 1000.0)
        trend = 1.8 + 0.0006 * x - 0.0003 * y
        waves = 0.5 * math.sin(x / 160.0) * math.cos(y / 210.0)
        z = trend + waves + rng.gauss(0.0, 0.06)
        out.write(f"{x:.2f} {y:.2f} {z:.4f}\n")
