#!/usr/bin/env python3
"""Sums up the bot's campaigns into the balance table (see scripts/balance.sh).

    balance_table.py WORK_DIR DAYS SEEDS MAP_SCENE DIFFICULTY...

WORK_DIR holds run-<difficulty>-<seed>.json (the game's --report) and .rc (its exit status) per run.
"""
import json
import os
import sys
from collections import Counter


def debt_of(map_scene):
    """The debt the town map asks for, from the staged scene, so the figure follows the content."""
    try:
        with open(map_scene) as f:
            scene = json.load(f)
    except (OSError, ValueError):
        return None
    stack = [scene]
    while stack:
        node = stack.pop()
        if isinstance(node, dict):
            v = node.get("DebtMoney")
            if isinstance(v, (int, float)) and not isinstance(v, bool):
                return v
            stack.extend(node.values())
        elif isinstance(node, list):
            stack.extend(node)
    return None


def load_run(folder, difficulty, seed):
    """(report or None, exit status); a run that left no readable report has None."""
    base = os.path.join(folder, "run-%d-%d" % (difficulty, seed))
    try:
        with open(base + ".rc") as f:
            rc = int(f.read().strip() or "-1")
    except (OSError, ValueError):
        rc = -1
    try:
        with open(base + ".json") as f:
            report = json.load(f)
        if not isinstance(report.get("days"), list):
            report = None
    except (OSError, ValueError, AttributeError):
        report = None
    return report, rc


def finished_days(days, complete):
    """How many campaign days the run got through: the days before a game over, the last one
    only when the run ended by itself (else it may have stopped inside that day)."""
    n = 0
    for day in days:
        if day.get("game_over") is not None:
            return n
        n += 1
    return n if complete else max(n - 1, 0)


def num(x):
    return x if isinstance(x, (int, float)) and not isinstance(x, bool) else 0


def row(folder, difficulty, seeds, days_wanted, debt):
    survived = [0] * days_wanted
    reasons = Counter()
    money = lost = wrong = played = 0
    debt_days = []
    paid_days = []
    broken = []
    for seed in range(1, seeds + 1):
        report, rc = load_run(folder, difficulty, seed)
        if report is None or rc != 0:
            broken.append(seed)
        if report is None:
            continue
        days = [d for d in report["days"] if isinstance(d, dict)]
        over = next((d["game_over"] for d in days if d.get("game_over") is not None), None)
        if over is not None:
            reasons[str(over)] += 1
        paid = report.get("debt_paid_day")
        paid = paid if isinstance(paid, int) and not isinstance(paid, bool) and over is None else None
        complete = rc == 0 and (over is not None or paid is not None or len(days) >= days_wanted)
        if rc == 0 and not complete:
            broken.append(seed)
        # A paid debt wins the campaign: it can no longer be lost on the days it did not play.
        through = days_wanted if paid is not None else finished_days(days, complete)
        for i in range(min(through, days_wanted)):
            survived[i] += 1
        if paid is not None and paid <= days_wanted:
            paid_days.append(paid)
        for d in days[:days_wanted]:
            played += 1
            money += num(d.get("money_end")) - num(d.get("money_start"))
            lost += num(d.get("lost"))
            wrong += num(d.get("wrong"))
        if debt is not None:
            first = next((i + 1 for i, d in enumerate(days[:days_wanted])
                          if d.get("game_over") is None and num(d.get("money_end")) >= debt), None)
            if first is not None:
                debt_days.append(first)
    per_day = (lambda v: "%.1f" % (v / played)) if played else (lambda v: "—")
    if debt is None:
        in_hand = "—"
    elif debt_days:
        in_hand = "%d of %d, day %.1f" % (len(debt_days), seeds, sum(debt_days) / len(debt_days))
    else:
        in_hand = "0 of %d" % seeds
    if paid_days:
        paid_text = "%d of %d, day %.1f, first %d" % (len(paid_days), seeds, sum(paid_days) / len(paid_days),
                                                      min(paid_days))
    else:
        paid_text = "0 of %d" % seeds
    over_text = ", ".join("%s %d" % (r, n) for r, n in sorted(reasons.items())) or "none"
    cells = [str(difficulty), str(seeds)] + [str(n) for n in survived]
    cells += ["%.0f" % (money / played) if played else "—", per_day(lost), per_day(wrong), over_text, in_hand,
              paid_text]
    return cells, sorted(set(broken))


def print_table(head, rows):
    """A Markdown table, its columns padded to their widest cell, and a blank line after it."""
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]

    def line(cells):
        return "| " + " | ".join(c.ljust(w) for c, w in zip(cells, widths)) + " |"

    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    print()


def main(argv):
    if len(argv) < 6:
        print("usage: balance_table.py WORK_DIR DAYS SEEDS MAP_SCENE DIFFICULTY...", file=sys.stderr)
        return 2
    folder, days_wanted, seeds, map_scene = argv[1], int(argv[2]), int(argv[3]), argv[4]
    difficulties = [int(k) for k in argv[5:]]
    debt = debt_of(map_scene)
    head = ["difficulty", "seeds"] + ["day %d" % (i + 1) for i in range(days_wanted)]
    head += ["money/day", "belt losses/day", "wrong/day", "game overs", "debt in hand", "days to pay the debt"]
    rows, broken = [], []
    for k in difficulties:
        cells, bad = row(folder, k, seeds, days_wanted, debt)
        rows.append(cells)
        broken += ["difficulty %d seed %d" % (k, s) for s in bad]
    print_table(head, rows)
    print("day N: campaigns that finished day N. money/day: the day's end balance less its start, over")
    print("every day played; belt losses and wrong hand-overs likewise. debt in hand: campaigns that ended")
    print("a day with at least the debt (%s) and the mean first such day." % ("%g" % debt if debt else "unknown"))
    print("days to pay the debt: campaigns that paid it within the days played and the mean day after which")
    print("they did, and the earliest; a paid debt wins the campaign, so it counts as surviving every later")
    print("day.")
    if broken:
        print("runs that failed or stopped early (status or report): " + ", ".join(broken), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
