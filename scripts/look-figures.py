#!/usr/bin/env python3
"""Flies every level with the autopilot, offscreen at 540x960, and prints what the player saw.

For each level: whether it was cleared, the share of flight frames with the horizon on screen,
the mean share of the top third that is open sky, the mean share of the screen that is sea, the
worst single-colour share of any frame (from the game's --frame-stats), and the mean frame time
of a second run without the frame tools (wall time per frame, simulation included) for the
levels named by --time-levels, run one at a time.

    scripts/look-figures.py [--game build/release/jetflight] [--hz 60] [--seed 1] [--jobs 6]
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

NORMAL = [f"Level{i}" for i in range(1, 16)]
LONG = ["LongLevel1", "LongLevel2"]


def run(game, name, hz, seed, work, stats, ab=()):
    long_level = name in LONG
    index = LONG.index(name) if long_level else NORMAL.index(name)
    data = os.path.join(work, name + ("-stats" if stats else "-time") + "".join("-" + v for v in ab))
    report = data + ".report.json"
    cmd = [game, "--fixed-dt", f"{1.0 / hz:.6f}", "--seed", str(seed), "--ab", "Coin=4", "--autopilot",
           "--level", str(index), "--quit-after-levels", "1", "--frames", str(int(hz * 200)),
           "--log-level", "error", "--data-dir", data, "--report", report]
    if long_level:
        cmd.append("--long")
    for value in ab:
        cmd += ["--ab", value]
    if stats:
        cmd += ["--frame-stats", data + ".frames.json"]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    env.pop("DISPLAY", None)
    subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    with open(report) as f:
        r = json.load(f)
    out = {"report": r}
    if stats:
        with open(data + ".frames.json") as f:
            out["stats"] = json.load(f)["levels"][0]
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "release", "jetflight"))
    ap.add_argument("--hz", type=float, default=60)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--levels", nargs="*", default=NORMAL + LONG)
    ap.add_argument("--ab", nargs="*", default=[], help="A/B values to force, e.g. Camera3=2")
    ap.add_argument("--time-levels", nargs="*", default=["Level4"],
                    help="levels timed afterwards, one at a time so that the others do not load the machine")
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="look-figures-")
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        stats = {n: pool.submit(run, a.game, n, a.hz, a.seed, work, True, a.ab) for n in a.levels}
    times = {n: run(a.game, n, a.hz, a.seed, work, False, a.ab) for n in a.time_levels}
    print(f"| level | result | time s | horizon on screen | top third sky | sea | worst flat colour | frame ms |")
    print("|---|---|---|---|---|---|---|---|")
    for n in a.levels:
        s = stats[n].result()
        t = times[n]["report"] if n in times else None
        lv = s["report"]["levels"][0] if s["report"]["levels"] else {"result": "none", "time": 0}
        st = s["stats"]
        ms = f"{1000 * t['wallSeconds'] / max(t['frames'], 1):.1f}" if t else "-"
        print(f"| {n} | {lv['result']} | {lv['time']:.1f} | {100 * st['horizonShare']:.0f} % | "
              f"{100 * st['topSkyMean']:.0f} % | {100 * st['seaMean']:.0f} % | "
              f"{100 * st['flatWorst']:.0f} % (t={st['flatWorstTime']:.1f}) | {ms} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
