#!/usr/bin/env python3
"""Draws idle_sim traces (--trace CSV) as PNG files: the stage over play time on a log axis with
the unlocks and first uses marked, and the currencies held.

  python3 tools/plot_sim.py TRACE.csv [MORE.csv ...] --out docs/balance [--label NAME ...]

Writes OUT/stage.png (every trace on one chart) and OUT/currencies_<label>.png per trace.
Needs matplotlib (Debian: python3-matplotlib).
"""

import argparse
import csv
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

CURRENCIES = [
    ("gold", "gold"),
    ("diamonds", "diamonds"),
    ("kill_points", "kill points"),
    ("card_soul", "card soul"),
    ("pet_essence", "pet essence"),
    ("pet_keys", "pet keys"),
    ("tower_keys", "tower keys"),
]
MARKED = ("unlock arrow", "first ", "stage ")


def read(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def hours(row):
    return int(row["play_minute"]) / 60.0


def marks(rows):
    """(hours, stage, text) of the events worth a label: unlocks and first uses."""
    out = []
    for r in rows:
        for event in filter(None, (e.strip() for e in r["event"].split(";"))):
            if event.startswith(MARKED) and not event.startswith("stage "):
                out.append((hours(r), int(r["stage"]), event))
    return out


def plot_stages(traces, path):
    fig, ax = plt.subplots(figsize=(10, 6))
    for label, rows in traces:
        ax.plot([hours(r) for r in rows], [int(r["stage"]) for r in rows], label=label)
    if len(traces) == 1:
        for h, stage, text in marks(traces[0][1]):
            ax.annotate(text, (h, stage), fontsize=6, rotation=30, alpha=0.8)
            ax.plot([h], [stage], "k.", markersize=3)
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.set_xlabel("hours of play")
    ax.set_ylabel("stage")
    ax.set_title("Stage over play time")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def plot_currencies(label, rows, path):
    fig, ax = plt.subplots(figsize=(10, 6))
    x = [hours(r) for r in rows]
    for key, name in CURRENCIES:
        ax.plot(x, [max(float(r[key]), 0.5) for r in rows], label=name)
    ax.set_yscale("log")
    ax.set_xlabel("hours of play")
    ax.set_ylabel("held (log)")
    ax.set_title(f"Currencies held: {label}")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("traces", nargs="+")
    parser.add_argument("--out", required=True)
    parser.add_argument("--label", action="append", default=[])
    args = parser.parse_args()
    labels = args.label + [os.path.splitext(os.path.basename(p))[0] for p in args.traces[len(args.label):]]
    traces = [(label, read(p)) for label, p in zip(labels, args.traces)]
    os.makedirs(args.out, exist_ok=True)
    plot_stages(traces, os.path.join(args.out, "stage.png"))
    for label, rows in traces:
        plot_currencies(label, rows, os.path.join(args.out, f"currencies_{label}.png"))


if __name__ == "__main__":
    main()
