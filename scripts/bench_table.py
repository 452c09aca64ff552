#!/usr/bin/env python3
"""Turns the benchmark programs' JSON output (one file per program in a folder) into one table."""
import json
import os
import sys

UNIT_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}


def load(folder):
    runs = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name)) as f:
            data = json.load(f)
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") == "iteration":
                runs[b["name"]] = b
    return runs


def ms(b):
    return b["real_time"] * UNIT_TO_MS[b.get("time_unit", "ns")]


def time_text(b):
    v = ms(b)
    if v >= 1000:
        return "%.3g s" % (v / 1000)
    if v >= 1:
        return "%.3g ms" % v
    return "%.3g us" % (v * 1000)


def label(name):
    # Google Benchmark appends its run settings to the name; they say nothing about the measure.
    return "/".join(p for p in name.split("/") if not p.startswith(("min_time:", "iterations:", "manual_time")))


def main(folder):
    runs = load(folder)
    rows = []

    def headline(label, bench, counter, unit, target, better):
        b = runs.get(bench)
        if b is None or b.get("error_occurred"):
            why = b.get("error_message", "did not run") if b else "did not run"
            rows.append((label, "— (%s)" % why, target[0], "no"))
            return
        v = b.get(counter, 0.0)
        met = v < target[1] if better == "below" else v >= target[1]
        fmt = "%.0f %s" if v >= 100 else "%.1f %s"
        rows.append((label, fmt % (v, unit), target[0], "yes" if met else "no"))

    headline("start-up to the first menu frame, window (Xvfb)", "BM_Startup/window:1/iterations:15/manual_time",
             "median_ms", "ms", ("< 150 ms", 150), "below")
    headline("start-up to the first menu frame, headless", "BM_Startup/window:0/iterations:15/manual_time",
             "median_ms", "ms", ("< 40 ms", 40), "below")
    headline("peak memory, window (bot, 20 s)", "BM_WindowRun/iterations:1/manual_time", "peak_rss_mb", "MB",
             ("< 120 MB", 120), "below")
    headline("peak memory, headless (bot, one day)", "BM_AutoplayDay/render:0/iterations:1/manual_time",
             "peak_rss_mb", "MB", ("< 60 MB", 60), "below")
    headline("one day headless, no drawing", "BM_AutoplayDay/render:0/iterations:1/manual_time", "x_realtime",
             "x real time", (">= 500x", 500), "at least")
    headline("one day headless, off-screen drawing", "BM_AutoplayDay/render:1/iterations:1/manual_time",
             "x_realtime", "x real time", (">= 20x", 20), "at least")

    # Budgets written beside the per-frame benchmarks; the rest are figures to watch.
    budgets = {"BM_FrameLogicPhysics": 0.030, "BM_FrameRender": 3.0, "BM_LoadShippedContent": 20.0}
    for name, b in runs.items():
        if name.startswith(("BM_Startup", "BM_AutoplayDay", "BM_WindowRun")):
            continue
        if b.get("error_occurred"):
            rows.append((label(name), "— (%s)" % b.get("error_message", "failed"), "", ""))
            continue
        figure = time_text(b)
        if "x_realtime" in b:
            figure += ", %.0fx real time" % b["x_realtime"]
        budget = budgets.get(name.split("/")[0])
        if budget is None:
            rows.append((label(name), figure, "—", "—"))
        else:
            target = "< %g %s" % ((budget * 1000, "us") if budget < 1 else (budget, "ms"))
            rows.append((label(name), figure, target, "yes" if ms(b) < budget else "no"))

    print("| measure | figure | target | met |")
    print("| --- | --- | --- | --- |")
    for r in rows:
        print("| %s | %s | %s | %s |" % r)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
