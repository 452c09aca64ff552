#!/usr/bin/env python3
"""Turns the benchmark programs' JSON output into one table: each figure beside its target and beside
the previous run's figure.
  bench_table.py RESULTS [PREVIOUS] [PINNED]
RESULTS, PREVIOUS and PINNED are folders of JSON files, one per program; PINNED holds the same programs
run on two cores."""
import json
import os
import sys

UNIT_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}


def load(folder):
    runs = {}
    if not folder or not os.path.isdir(folder):
        return runs
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name)) as f:
            try:
                data = json.load(f)
            except ValueError:
                continue
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") == "iteration":
                runs[label(b["name"])] = b
    return runs


def label(name):
    # Google Benchmark appends its run settings to the name; they say nothing about the measure.
    return "/".join(p for p in name.split("/") if not p.startswith(("min_time:", "iterations:", "manual_time")))


def ms(b):
    return b["real_time"] * UNIT_TO_MS[b.get("time_unit", "ns")]


def value(runs, bench, counter):
    b = runs.get(bench)
    if b is None or b.get("error_occurred"):
        return None
    if counter == "time_us":
        return ms(b) * 1000
    return b.get(counter)


# (measure, benchmark, counter, unit, target, below: a figure under the target meets it)
ROWS = [
    ("the process alone (--version)", "BM_Version", "median_ms", "ms", 10, True),
    ("launch -> first frame -> exit, headless", "BM_Startup/mode:0", "median_ms", "ms", 25, True),
    ("launch -> first frame -> exit, window (Xvfb)", "BM_Startup/mode:1", "median_ms", "ms", 60, True),
    ("launch -> first frame -> exit, headless drawing", "BM_Startup/mode:2", "median_ms", "ms", None, True),
    ("logic + physics, 44 of 100 bodies awake", "BM_FrameLogicPhysics/bouncing:1", "time_us", "us", 20, True),
    ("a real desk frame with the bot, headless", "BM_AutoplayDay/render:0", "frame_us", "us", 15, True),
    ("a whole window frame (timedemo)", "BM_WindowFrame", "frame_ms", "ms", 2.0, True),
    ("a day headless without drawing", "BM_AutoplayDay/render:0", "x_realtime", "x real time", 1000, False),
    ("a day headless with off-screen drawing", "BM_AutoplayDay/render:1", "x_realtime", "x real time", 60, False),
    ("peak memory, headless day", "BM_AutoplayDay/render:0", "peak_rss_mb", "MB", 25, True),
    ("peak memory, window at start", "BM_Startup/mode:1", "peak_rss_mb", "MB", None, True),
    ("peak memory, window (bot, 20 s)", "BM_WindowRun", "peak_rss_mb", "MB", 80, True),
]
# Targets that differ on two cores; elsewhere two cores may be at most 1.5x the whole machine's figure.
PINNED_TARGETS = {"BM_WindowFrame": 3.0}


def text(v, unit):
    if v is None:
        return "—"
    return ("%.0f %s" if abs(v) >= 100 else "%.3g %s") % (v, unit)


def met(v, target, below):
    if v is None or target is None:
        return "—"
    return "yes" if (v <= target if below else v >= target) else "no"


def main(argv):
    now = load(argv[1])
    before = load(argv[2] if len(argv) > 2 else None)
    pinned = load(argv[3] if len(argv) > 3 else None)
    print("| measure | figure | target | met | previous run | 2 cores | 2 cores met |")
    print("| --- | --- | --- | --- | --- | --- | --- |")
    for name, bench, counter, unit, target, below in ROWS:
        v = value(now, bench, counter)
        goal = "—" if target is None else ("<= " if below else ">= ") + text(target, unit)
        p = value(pinned, bench, counter)
        pgoal = PINNED_TARGETS.get(bench)
        if pgoal is None and v is not None:
            pgoal = v * 1.5 if below else v / 1.5
        pin = met(p, pgoal, below) if pinned else "—"
        print("| %s | %s | %s | %s | %s | %s | %s |" % (name, text(v, unit), goal, met(v, target, below),
                                                       text(value(before, bench, counter), unit),
                                                       text(p, unit), pin))
    v, h = value(now, "BM_Version", "median_ms"), value(now, "BM_Startup/mode:0", "median_ms")
    if v and h:
        print("\nheadless start / --version: %.2f (target <= 1.5)" % (h / v))
    # Everything else measured, for a closer look.
    print("\n| benchmark | time |")
    print("| --- | --- |")
    for name, b in sorted(now.items()):
        if not b.get("error_occurred"):
            print("| %s | %s |" % (name, text(ms(b), "ms")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
