#!/usr/bin/env python3
"""Flies every level of the level tables with the autopilot on many seeds, one game process per
core, and prints a table per level: attempts, clears, median and worst clearing time, and each
failure with its seed (and the command that repeats it). Exits 1 when any attempt failed, so
content work and CI can gate on it.

    python3 scripts/fly-levels.py                       # every level, 20 seeds, all cores
    python3 scripts/fly-levels.py --seeds 100 --level Level3 --ab Coin=4

Each attempt is one headless run in a fresh data folder: the seed also draws the install's A/B
groups, so the seeds cover the groups as players would meet them (force one with --ab). An attempt
fails when the level is failed (the man broke apart), when it is not cleared within --limit game
seconds, or when the game exits with an error.

Only the normal level tables are flown: the command line has no way to start the long sequence.
"""

import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FIXED_DT = 0.02


def level_tables(assets):
    """(table name, level names) for each normal level table, Default first."""
    tables = []
    for path in sorted((assets / "LevelTables").glob("LevelTable_*.json")):
        name = path.name[len("LevelTable_"):-len(".json")]
        if name.startswith("Long_"):
            continue
        names = json.loads(path.read_text()).get("levelNames", [])
        tables.append((name, names))
    tables.sort(key=lambda t: t[0] != "Default")
    return tables


def levels_to_fly(tables):
    """Each distinct level once: (level name, table, index in that table)."""
    seen, out = set(), []
    for table, names in tables:
        for index, name in enumerate(names):
            if name not in seen:
                seen.add(name)
                out.append((name, table, index))
    return out


def command(game, table, index, seed, limit, ab, data, report):
    args = [str(game), "--headless", "--fixed-dt", str(FIXED_DT), "--seed", str(seed), "--autopilot",
            "--level", str(index), "--quit-after-levels", "1", "--frames", str(int(limit / FIXED_DT) + 1),
            "--log-level", "error", "--ab", f"LevelTable={table}"]
    for value in ab:
        args += ["--ab", value]
    if data:
        args += ["--data-dir", data, "--report", report]
    return args


def fly(game, name, table, index, seed, limit, ab):
    with tempfile.TemporaryDirectory(prefix="jetflight-fly-") as work:
        report = os.path.join(work, "report.json")
        args = command(game, table, index, seed, limit, ab, os.path.join(work, "data"), report)
        try:
            run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                 timeout=max(60, limit * 2))
        except subprocess.TimeoutExpired:
            return {"seed": seed, "ok": False, "why": "the game did not quit"}
        if run.returncode != 0:
            last = run.stdout.strip().splitlines()[-1:] or [""]
            return {"seed": seed, "ok": False, "why": f"exit status {run.returncode}: {last[0][:120]}"}
        try:
            data = json.loads(Path(report).read_text())
        except (OSError, ValueError) as e:
            return {"seed": seed, "ok": False, "why": f"no readable report ({e})"}
    levels = data.get("levels", [])
    frame = data.get("frameMs", {})
    if not levels:
        return {"seed": seed, "ok": False, "why": f"not cleared within {limit:g} s", "worstFrameMs": frame.get("worst")}
    first = levels[0]
    if first.get("name") != name:
        return {"seed": seed, "ok": False, "why": f"played {first.get('name')} instead"}
    ok = first.get("result") == "cleared"
    return {"seed": seed, "ok": ok, "time": first.get("time"), "why": None if ok else f"{first.get('result')} after {first.get('time', 0):.1f} s",
            "worstFrameMs": frame.get("worst")}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", default=str(ROOT / "build" / "release" / "jetflight"), help="the game binary")
    parser.add_argument("--seeds", type=int, default=20, help="attempts per level (seeds 1..N)")
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--level", action="append", default=[], help="fly only this level (repeatable)")
    parser.add_argument("--limit", type=float, default=60, help="game seconds an attempt may take")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="processes at once")
    parser.add_argument("--ab", action="append", default=[], help="force an A/B value, as the game's --ab")
    parser.add_argument("--json", help="also write every attempt to this file")
    args = parser.parse_args()

    game = Path(args.game)
    if not game.is_file():
        sys.exit(f"fly-levels: no game at {game}; build it first (cmake --build --preset release)")
    todo = levels_to_fly(level_tables(ROOT / "assets"))
    if args.level:
        todo = [t for t in todo if t[0] in args.level]
        if not todo:
            sys.exit(f"fly-levels: no level named {', '.join(args.level)} in the level tables")
    seeds = range(args.first_seed, args.first_seed + args.seeds)

    results = {name: [] for name, _, _ in todo}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        jobs = {pool.submit(fly, game, name, table, index, seed, args.limit, args.ab): (name, table, index)
                for name, table, index in todo for seed in seeds}
        for job in concurrent.futures.as_completed(jobs):
            results[jobs[job][0]].append(job.result())

    failed = 0
    print(f"{'level':<12} {'attempts':>8} {'cleared':>8} {'median s':>9} {'worst s':>8} {'worst frame ms':>15}")
    for name, table, index in todo:
        runs = sorted(results[name], key=lambda r: r["seed"])
        times = [r["time"] for r in runs if r["ok"]]
        frames = [r["worstFrameMs"] for r in runs if r.get("worstFrameMs") is not None]
        median = f"{statistics.median(times):.2f}" if times else "-"
        worst = f"{max(times):.2f}" if times else "-"
        frame = f"{max(frames):.1f}" if frames else "-"
        print(f"{name:<12} {len(runs):>8} {len(times):>8} {median:>9} {worst:>8} {frame:>15}")
        for r in runs:
            if not r["ok"]:
                failed += 1
                repeat = " ".join(command(game, table, index, r["seed"], args.limit, args.ab, None, None))
                print(f"    seed {r['seed']}: {r['why']}\n      {repeat}")
    if args.json:
        Path(args.json).write_text(json.dumps(results, indent=1) + "\n")
    total = sum(len(r) for r in results.values())
    print(f"{total - failed} of {total} attempts cleared")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
