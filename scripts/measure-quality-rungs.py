#!/usr/bin/env python3
"""Prints the frame time of a level at each rung of the quality ladder, so that the ladder's order
(each step down costs less) can be checked on this machine:

    python3 scripts/measure-quality-rungs.py --width 540 --height 960
    python3 scripts/measure-quality-rungs.py --width 1080 --height 2400 --dpi 400

Each rung is a run of the game in a window of the offscreen driver with the quality held there
(--quality-rung: the top is the screen's dpi, MSAA 4 and, when the scene allows them, cascaded
shadows; each rung one step down: cascades off, MSAA halved, then the dpi down by 1.1 until the
shorter side reaches 480 pixels), the autopilot flying the same level on the same fixed frame time,
so every rung draws the same frames. Two figures per frame (the run report's cpuMsPerFrame, from the
31st frame on, and frameMs): the processor time of all the game's threads (the software renderer
draws on many), which is the work the rung asks for and what the order is checked on, and the median
wall time of a frame's work, which other programs on a busy machine stretch. The processor time is
the least over the repeats (other programs only ever add to it), the wall time the median; the
repeats run the rungs in turn so that a change in the machine's load touches all of them alike.
Rungs are measured down the ladder until the render size stops changing. The software renderer runs
on --threads threads (LP_NUM_THREADS, 4 by default): a fixed "GPU", whose figures vary by a few per
cent between runs on a busy machine instead of by a third.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SETRESO = re.compile(r"SetReso: (\d+)x(\d+) physicalDpi=\S+ settingDpi=(\S+) .* shadow=(\d+) msaa=(\d) index=\S+ "
                     r"cascadeS=(\w+)")


def run(game, args, rung, work):
    data = os.path.join(work, f"rung{rung}")
    report, log = data + ".json", data + ".txt"
    subprocess.run(["rm", "-rf", data], check=True)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", LP_NUM_THREADS=str(args.threads))
    env.pop("DISPLAY", None)
    cmd = [game, "--width", str(args.width), "--height", str(args.height), "--screen-dpi", str(args.dpi),
           "--quality-rung", str(rung), "--fixed-dt", "0.0166667", "--seed", "1", "--autopilot",
           "--level", str(args.level), "--frames", str(args.frames), "--data-dir", data, "--report", report,
           "--log-file", log]
    subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    state = None
    with open(log, encoding="utf-8") as f:
        for line in f:
            m = SETRESO.search(line)
            if m:
                state = (int(m[1]), int(m[2]), float(m[3]), int(m[4]), int(m[5]), m[6] == "true")
    with open(report, encoding="utf-8") as f:
        r = json.load(f)
    # The samples the GPU really gave: a driver may give more than asked (llvmpipe gives 4 for 2).
    return state + (r["render"]["msaaSamples"],), r["cpuMsPerFrame"], r["frameMs"]["median"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "release", "jetflight"))
    parser.add_argument("--width", type=int, default=540)
    parser.add_argument("--height", type=int, default=960)
    parser.add_argument("--dpi", type=float, default=160, help="the screen's physical dpi")
    parser.add_argument("--level", type=int, default=0, help="the level flown (0 = Level1)")
    parser.add_argument("--frames", type=int, default=300)
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--max-rungs", type=int, default=24)
    parser.add_argument("--threads", type=int, default=4, help="llvmpipe's rasterizer threads")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="jetflight-rungs-") as work:
        states, times = [], []
        for rung in range(args.max_rungs):  # find the rungs: down until the render size stops changing
            state, cpu, median = run(args.game, args, rung, work)
            if states and state[:2] == states[-1][:2] and state[3:6] == states[-1][3:6]:
                break
            states.append(state)
            times.append([(cpu, median)])
        for _ in range(args.repeats - 1):
            for rung in range(len(states)):
                _, cpu, median = run(args.game, args, rung, work)
                times[rung].append((cpu, median))

    print(f"{args.width}x{args.height} at {args.dpi:g} dpi, Level{args.level + 1}, {args.frames} frames, "
          f"{args.repeats} runs each, {args.threads} rasterizer threads")
    print("rung  dpi     MSAA (GPU)  cascades  render      shadow map  CPU ms/frame  vs rung above  wall ms/frame")
    previous, ordered, same_work = None, True, []
    for rung, (state, samples) in enumerate(zip(states, times)):
        w, h, dpi, shadow, msaa, cascade, gpu = state
        cpu = min(s[0] for s in samples)
        wall = statistics.median(s[1] for s in samples)
        change = "" if previous is None else f"{(cpu / previous[0] - 1) * 100:+.0f}%"
        # A rung that asks this GPU for the very same work as the one above is no step here.
        if previous is not None and previous[1] == (w, h, shadow, cascade, gpu):
            same_work.append(rung)
            change += " *"
        elif previous is not None and cpu >= previous[0]:
            ordered = False
        print(f"{rung:>4}  {dpi:<6.1f}  {msaa} ({gpu}){'':<5}  {'on' if cascade else 'off':<8}  {w}x{h:<6}  "
              f"{shadow:<10}  {cpu:>12.2f}  {change:<13}  {wall:>6.2f}")
        previous = (cpu, (w, h, shadow, cascade, gpu))
    print("each step down costs less" if ordered else "NOT ordered: some step down costs as much or more")
    if same_work:
        print(f"* rungs {same_work}: the GPU gave the same MSAA samples as for the rung above (the same work)")
    return 0 if ordered else 1


if __name__ == "__main__":
    sys.exit(main())
