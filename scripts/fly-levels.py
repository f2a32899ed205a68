#!/usr/bin/env python3
"""Flies every level of the level tables, normal and long, with the autopilot on many seeds, one
game process per core, and prints a table per level: attempts, clears, median and worst clearing
time, and each failure with its seed (and the command that repeats it). Exits 1 when any attempt
failed, so content work and CI can gate on it.

    python3 scripts/fly-levels.py                       # every level, 20 seeds, all cores
    python3 scripts/fly-levels.py --seeds 100 --level Level3 --ab Coin=4
    python3 scripts/fly-levels.py --sequence long       # the long tables only
    python3 scripts/fly-levels.py --short               # the CI form: 5 seeds a level
    python3 scripts/fly-levels.py --json a.json         # then, after a change:
    python3 scripts/fly-levels.py --compare a.json      # every flight as it was?

Each attempt is one headless run in a fresh data folder: the seed also draws the install's A/B
groups, so the seeds cover the groups as players would meet them (force one with --ab). An attempt
fails when the level is failed (the man broke apart), when it is not cleared within the time limit
(--limit game seconds for a normal level, --long-limit for a long one), or when the game exits with
an error. A long level is started as the long-level button does (--long --level N).

--compare reads an earlier --json file and checks, attempt by attempt (same level and seed), that
the flight is the same: the same result, time to the frame, coins, progress, and for a clear the
same ghost file byte for byte (the man's recorded poses, exact floats). It lists each difference
and exits 1 when there is one; a change that should leave play alone (speed work) is proven so.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FIXED_DT = 0.02
SHORT_SEEDS = 5
LONG_PREFIX = "Long_"


def level_tables(assets, sequences):
    """(sequence, table name, level names) for each level table of the sequences asked for,
    Default first within each sequence."""
    tables = []
    for path in sorted((assets / "LevelTables").glob("LevelTable_*.json")):
        name = path.name[len("LevelTable_"):-len(".json")]
        sequence = "long" if name.startswith(LONG_PREFIX) else "normal"
        if sequence not in sequences:
            continue
        if sequence == "long":
            name = name[len(LONG_PREFIX):]
        names = json.loads(path.read_text()).get("levelNames", [])
        tables.append((sequence, name, names))
    tables.sort(key=lambda t: (t[0] != "normal", t[1] != "Default"))
    return tables


def levels_to_fly(tables):
    """Each distinct level once: (level name, sequence, table, index in that table)."""
    seen, out = set(), []
    for sequence, table, names in tables:
        for index, name in enumerate(names):
            if (sequence, name) not in seen:
                seen.add((sequence, name))
                out.append((name, sequence, table, index))
    return out


def command(game, level, seed, limit, ab, data, report):
    name, sequence, table, index = level
    args = [str(game), "--headless", "--fixed-dt", str(FIXED_DT), "--seed", str(seed), "--autopilot",
            "--level", str(index), "--quit-after-levels", "1", "--frames", str(int(limit / FIXED_DT) + 1),
            "--log-level", "error"]
    if sequence == "long":
        args += ["--long", "--ab", f"LongLevel={table}"]
    else:
        args += ["--ab", f"LevelTable={table}"]
    for value in ab:
        args += ["--ab", value]
    if data:
        args += ["--data-dir", data, "--report", report]
    return args


def ghost_digest(data, name):
    """The cleared run's ghost file, as a digest: it holds the man's poses, exact floats."""
    try:
        return hashlib.sha256((Path(data) / f"{name}.json").read_bytes()).hexdigest()[:16]
    except OSError:
        return None


def fly(game, level, seed, limit, ab):
    name = level[0]
    with tempfile.TemporaryDirectory(prefix="jetflight-fly-") as work:
        report = os.path.join(work, "report.json")
        data = os.path.join(work, "data")
        args = command(game, level, seed, limit, ab, data, report)
        try:
            run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                 timeout=max(60, limit * 2))
        except subprocess.TimeoutExpired:
            return {"seed": seed, "ok": False, "why": "the game did not quit"}
        if run.returncode != 0:
            last = run.stdout.strip().splitlines()[-1:] or [""]
            return {"seed": seed, "ok": False, "why": f"exit status {run.returncode}: {last[0][:120]}"}
        try:
            report = json.loads(Path(report).read_text())
        except (OSError, ValueError) as e:
            return {"seed": seed, "ok": False, "why": f"no readable report ({e})"}
        levels = report.get("levels", [])
        frame = report.get("frameMs", {})
        if not levels:
            return {"seed": seed, "ok": False, "why": f"not cleared within {limit:g} s", "worstFrameMs": frame.get("worst")}
        first = levels[0]
        if first.get("name") != name:
            return {"seed": seed, "ok": False, "why": f"played {first.get('name')} instead"}
        ok = first.get("result") == "cleared"
        return {"seed": seed, "ok": ok, "time": first.get("time"), "why": None if ok else f"{first.get('result')} after {first.get('time', 0):.1f} s",
                "result": first.get("result"), "coins": first.get("coins"), "progress": first.get("progress"),
                "ghost": ghost_digest(data, name) if ok else None, "worstFrameMs": frame.get("worst")}


# What makes two attempts the same flight; the frame figures measure the machine, not the flight.
FLIGHT_KEYS = ("ok", "why", "result", "time", "coins", "progress", "ghost")


def compare(results, path):
    """Differences between these attempts and those of an earlier --json file, one line each."""
    try:
        before = json.loads(Path(path).read_text())
    except (OSError, ValueError) as e:
        sys.exit(f"fly-levels: cannot read {path}: {e}")
    lines, same = [], 0
    for name, runs in results.items():
        earlier = {r["seed"]: r for r in before.get(name, [])}
        for r in sorted(runs, key=lambda r: r["seed"]):
            b = earlier.get(r["seed"])
            if b is None:
                lines.append(f"{name} seed {r['seed']}: not in {path}")
                continue
            changed = [k for k in FLIGHT_KEYS if b.get(k) != r.get(k)]
            if changed:
                lines.append(f"{name} seed {r['seed']}: " +
                             ", ".join(f"{k} {b.get(k)!r} -> {r.get(k)!r}" for k in changed))
            else:
                same += 1
    return same, lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", default=str(ROOT / "build" / "release" / "jetflight"), help="the game binary")
    parser.add_argument("--seeds", type=int, default=20, help="attempts per level (seeds 1..N)")
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--short", action="store_true", help=f"the CI form: {SHORT_SEEDS} seeds a level")
    parser.add_argument("--sequence", choices=("normal", "long", "all"), default="all", help="which level tables")
    parser.add_argument("--level", action="append", default=[], help="fly only this level (repeatable)")
    parser.add_argument("--skip", action="append", default=[], help="leave this level out (repeatable)")
    parser.add_argument("--limit", type=float, default=60, help="game seconds a normal level may take")
    parser.add_argument("--long-limit", type=float, default=150, help="game seconds a long level may take")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="processes at once")
    parser.add_argument("--ab", action="append", default=[], help="force an A/B value, as the game's --ab")
    parser.add_argument("--json", help="also write every attempt to this file")
    parser.add_argument("--compare", help="check every flight against this earlier --json file")
    args = parser.parse_args()

    game = Path(args.game)
    if not game.is_file():
        sys.exit(f"fly-levels: no game at {game}; build it first (cmake --build --preset release)")
    sequences = ("normal", "long") if args.sequence == "all" else (args.sequence,)
    todo = levels_to_fly(level_tables(ROOT / "assets", sequences))
    if args.level:
        todo = [t for t in todo if t[0] in args.level]
        if not todo:
            sys.exit(f"fly-levels: no level named {', '.join(args.level)} in the level tables")
    todo = [t for t in todo if t[0] not in args.skip]
    seeds = range(args.first_seed, args.first_seed + (SHORT_SEEDS if args.short else args.seeds))
    limit = {"normal": args.limit, "long": args.long_limit}

    results = {level[0]: [] for level in todo}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        jobs = {pool.submit(fly, game, level, seed, limit[level[1]], args.ab): level for level in todo for seed in seeds}
        for job in concurrent.futures.as_completed(jobs):
            results[jobs[job][0]].append(job.result())

    failed = 0
    print(f"{'level':<12} {'sequence':<8} {'attempts':>8} {'cleared':>8} {'median s':>9} {'worst s':>8} {'worst frame ms':>15}")
    for level in todo:
        name, sequence = level[0], level[1]
        runs = sorted(results[name], key=lambda r: r["seed"])
        times = [r["time"] for r in runs if r["ok"]]
        frames = [r["worstFrameMs"] for r in runs if r.get("worstFrameMs") is not None]
        median = f"{statistics.median(times):.2f}" if times else "-"
        worst = f"{max(times):.2f}" if times else "-"
        frame = f"{max(frames):.1f}" if frames else "-"
        print(f"{name:<12} {sequence:<8} {len(runs):>8} {len(times):>8} {median:>9} {worst:>8} {frame:>15}")
        for r in runs:
            if not r["ok"]:
                failed += 1
                repeat = " ".join(command(game, level, r["seed"], limit[sequence], args.ab, None, None))
                print(f"    seed {r['seed']}: {r['why']}\n      {repeat}")
    if args.json:
        Path(args.json).write_text(json.dumps(results, indent=1) + "\n")
    total = sum(len(r) for r in results.values())
    print(f"{total - failed} of {total} attempts cleared")
    status = 1 if failed else 0
    if args.compare:
        same, lines = compare(results, args.compare)
        for line in lines:
            print(line)
        print(f"{same} of {total} flights as in {args.compare}")
        if lines:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
