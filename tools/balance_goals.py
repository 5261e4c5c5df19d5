#!/usr/bin/env python3
"""Runs build/bin/idle_sim for three seeds and the three kinds of player and checks the balance
goals, printing one markdown table (the README's balance section) and keeping every report and
trace in --out.

  python3 tools/balance_goals.py [--sim build/bin/idle_sim] [--out build/balance] [--jobs N]
                                 [--diligent-days 25] [--days 3]

Goals, per run:
  diligent   stage 10 within 2 min and stage 100 within 30 min of play; stage 4000 not before
             day 20 of two-hour sessions (the run lasts --diligent-days days);
  idle       stage 100 within 3 h of play, and no stage held for more than 10 minutes in them;
  everyone   every system (each arrow kind, weapons, runes, strengthening, pet levels, skills,
             forest, tower) first used within the first three days; no currency held unused
             (above zero and never spent) for more than one day of play.
"""

import argparse
import concurrent.futures
import csv
import json
import os
import subprocess

PLAYERS = ("diligent", "casual", "idle")
SEEDS = (1, 2, 3)
CURRENCIES = ("gold", "diamonds", "kill_points", "card_soul", "pet_essence", "pet_keys", "tower_keys")
SESSION_MINUTES = 120


def run(sim, out, player, seed, days):
    base = os.path.join(out, f"{player}_seed{seed}")
    cmd = [sim, "--days", str(days), "--player", player, "--seed", str(seed), "--json", "--trace", base + ".csv"]
    result = subprocess.run(cmd, capture_output=True, text=True, check=True)
    with open(base + ".json", "w", encoding="utf-8") as f:
        f.write(result.stdout)
    return player, seed, json.loads(result.stdout), base + ".csv"


def longest_unused_days(trace_path):
    """Per currency, the longest stretch of play (in days of sessions) held above 0 and never spent."""
    with open(trace_path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    out = {}
    for key in CURRENCIES:
        longest, start, last = 0, None, None
        for r in rows:
            minute, value = int(r["play_minute"]), float(r[key])
            if value > 0 and (last is None or value >= last) and start is not None:
                longest = max(longest, minute - start)
            else:
                start = minute if value > 0 else None
            last = value
        out[key] = longest / SESSION_MINUTES
    return out


def fmt_minutes(seconds):
    return "never" if seconds is None else f"{seconds / 60:.1f} min"


def check(player, report, unused):
    goals = []
    m = report["milestones"]
    if player == "diligent":
        goals.append(("stage 10 ≤ 2 min", m["10"] is not None and m["10"] <= 120, fmt_minutes(m["10"])))
        goals.append(("stage 100 ≤ 30 min", m["100"] is not None and m["100"] <= 1800, fmt_minutes(m["100"])))
        day = report["milestone_days"]["4000"]
        goals.append(("stage 4000 not before day 20", day is None or day >= 20,
                      f"day {day}" if day else f"not by day {report['days']} (stage {report['stage']})"))
    if player == "idle":
        goals.append(("stage 100 ≤ 3 h", m["100"] is not None and m["100"] <= 3 * 3600, fmt_minutes(m["100"])))
        hold = report["longest_stage_hold_seconds"]
        goals.append(("no hold > 10 min in 3 h", hold <= 600, f"{hold / 60:.1f} min"))
    late = [k for k, d in report["first_use_days"].items() if d is None or d > 3]
    goals.append(("every system by day 3", not late, "all" if not late else "missing " + ", ".join(sorted(late))))
    worst = max(unused, key=unused.get)
    goals.append(("no currency unused > 1 day", unused[worst] <= 1.0, f"{worst} {unused[worst]:.1f} days"))
    return goals


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sim", default=os.path.join(here, "..", "build", "bin", "idle_sim"))
    parser.add_argument("--out", default=os.path.join(here, "..", "build", "balance"))
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--diligent-days", type=int, default=25)
    parser.add_argument("--days", type=int, default=3, help="days of the casual and idle runs")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    jobs = [(p, s, args.diligent_days if p == "diligent" else args.days) for p in PLAYERS for s in SEEDS]
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda j: run(args.sim, args.out, *j), jobs))
    print("| player | seed | goal | met | measured |")
    print("|---|---|---|---|---|")
    for player, seed, report, trace in results:
        for goal, met, measured in check(player, report, longest_unused_days(trace)):
            print(f"| {player} | {seed} | {goal} | {'yes' if met else 'no'} | {measured} |")
    print()
    print("| player | seed | days | stage at the end | wall seconds |")
    print("|---|---|---|---|---|")
    for player, seed, report, _ in results:
        print(f"| {player} | {seed} | {report['days']} | {report['stage']} | {report['wall_seconds']:.0f} |")


if __name__ == "__main__":
    main()
