#!/usr/bin/env python3
"""The autopilot's many-seed sweep: flies every normal and long level headless with the autopilot
for each seed and frame rate, and prints how many first attempts were cleared.

Each seed draws the install's A/B groups afresh (camera, coins, skins, interface), so the sweep
also covers every CameraVersion and coin layout a player can get.

    scripts/autopilot-sweep.py [--seeds 20] [--hz 50 60] [--jobs 6] [--game build/release/jetflight]

Too long for the test run (20 seeds x 2 rates x 10 levels); the test run flies one seed of each.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

NORMAL = [f"Level{i}" for i in range(1, 16)]
LONG = ["LongLevel1", "LongLevel2"]


def fly(game, name, hz, seed, work):
    long_level = name in LONG
    index = LONG.index(name) if long_level else NORMAL.index(name)
    data = os.path.join(work, f"{name}-{hz}-{seed}")
    cmd = [game, "--headless", "--fixed-dt", f"{1.0 / hz:.6f}", "--seed", str(seed), "--autopilot",
           "--level", str(index), "--quit-after-levels", "1", "--frames", str(int(hz * 240)),
           "--log-level", "error", "--data-dir", data, "--report", data + ".json"]
    if long_level:
        cmd.append("--long")
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    try:
        with open(data + ".json") as f:
            levels = json.load(f)["levels"]
    except (OSError, ValueError):
        return ("crashed", 0.0)
    if not levels:
        return ("no end", 0.0)
    return (levels[0]["result"], levels[0]["time"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "release", "jetflight"))
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--hz", type=int, nargs="*", default=[50, 60])
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--levels", nargs="*", default=NORMAL + LONG)
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="autopilot-sweep-")
    runs = [(n, hz, seed) for n in a.levels for hz in a.hz for seed in range(1, a.seeds + 1)]
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        results = dict(zip(runs, pool.map(lambda r: fly(a.game, *r, work), runs)))
    print("| level | " + " | ".join(f"{hz} Hz cleared first time" for hz in a.hz) + " | slowest clear s | misses |")
    print("|---|" + "---|" * len(a.hz) + "---|---|")
    worst = 0
    for n in a.levels:
        cells, slowest, misses = [], 0.0, []
        for hz in a.hz:
            outcomes = [results[(n, hz, s)] for s in range(1, a.seeds + 1)]
            cleared = sum(1 for r, _ in outcomes if r == "cleared")
            cells.append(f"{cleared}/{a.seeds}")
            slowest = max([slowest] + [t for r, t in outcomes if r == "cleared"])
            misses += [f"{hz}Hz seed {s}: {r}" for s, (r, _) in enumerate(outcomes, 1) if r != "cleared"]
            worst = max(worst, a.seeds - cleared)
        print(f"| {n} | " + " | ".join(cells) + f" | {slowest:.1f} | {'; '.join(misses) or '-'} |")
    return 1 if worst else 0


if __name__ == "__main__":
    sys.exit(main())
