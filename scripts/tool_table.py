#!/usr/bin/env python3
"""Money per day of the bot's campaigns with one tool owned from day 1 (see scripts/balance.sh -o).

    tool_table.py WORK_DIR DAYS SEEDS TOOL_CSV "DIFFICULTY..." TOOL...

WORK_DIR holds tool-<T>/run-<difficulty>-<seed>.json (the game's --report) and .rc per run, T being a
tool number or "none". TOOL is a tool number or "-" (none); the first "-" is the row the others are
measured against.
"""
import csv
import json
import os
import sys

import balance_table  # its table printer; this script runs from the same folder


def tool_names(path):
    """Id -> English name, from the shipped tool table (its second row says what each column is)."""
    names = {}
    try:
        with open(path, encoding="utf-8-sig", newline="") as f:
            for row in list(csv.DictReader(f))[1:]:
                if row.get("Id", "").isdigit():
                    names[row["Id"]] = row.get("NameEn") or row["Id"]
    except OSError:
        pass
    return names


def num(x):
    return x if isinstance(x, (int, float)) and not isinstance(x, bool) else 0


def money_per_day(folder, difficulty, seeds, days_wanted):
    """(mean of each played day's end balance less its start, campaigns that finished every day,
    seeds whose run failed or left no report)."""
    money = played = whole = 0
    broken = []
    for seed in range(1, seeds + 1):
        base = os.path.join(folder, "run-%d-%d" % (difficulty, seed))
        try:
            with open(base + ".rc") as f:
                rc = int(f.read().strip() or "-1")
            with open(base + ".json") as f:
                days = [d for d in json.load(f)["days"] if isinstance(d, dict)]
        except (OSError, ValueError, KeyError, TypeError):
            broken.append(seed)
            continue
        if rc != 0:
            broken.append(seed)
        for d in days[:days_wanted]:
            played += 1
            money += num(d.get("money_end")) - num(d.get("money_start"))
        if len(days) >= days_wanted and all(d.get("game_over") is None for d in days[:days_wanted]):
            whole += 1
    return (money / played if played else None), whole, broken


def main(argv):
    if len(argv) < 7:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    folder, days_wanted, seeds, csv_path = argv[1], int(argv[2]), int(argv[3]), argv[4]
    difficulties = [int(k) for k in argv[5].split()]
    kits = argv[6:]
    names = tool_names(csv_path)
    cells = {}
    broken = []
    for t in kits:
        sub = os.path.join(folder, "tool-" + ("none" if t == "-" else t))
        for k in difficulties:
            m, whole, bad = money_per_day(sub, k, seeds, days_wanted)
            cells[t, k] = (m, whole)
            broken += ["tool %s difficulty %d seed %d" % (t, k, s) for s in bad]
    base = "-" if "-" in kits else None

    head = ["tool"]
    for k in difficulties:
        head += ["d%d money/day" % k, "d%d vs none" % k, "d%d all days" % k]
    rows = []
    for t in kits:
        r = ["none" if t == "-" else "%s (%s)" % (names.get(t, "?"), t)]
        for k in difficulties:
            m, whole = cells[t, k]
            b = cells[base, k][0] if base else None
            r.append("%.0f" % m if m is not None else "—")
            if m is None or b is None or t == base:
                r.append("—")
            else:
                r.append("%+.0f (%+.0f %%)" % (m - b, 100 * (m - b) / b) if b else "%+.0f" % (m - b))
            r.append("%d of %d" % (whole, seeds))
        rows.append(r)
    balance_table.print_table(head, rows)
    print("Every campaign starts on day 1 with the one tool on the desk (and buys on as the bot does);")
    print("money/day: the day's end balance less its start over every day played, %d days, seeds 1..%d;" %
          (days_wanted, seeds))
    print("vs none: the difference to the row without a tool; all days: campaigns that finished every day.")
    if broken:
        print("runs that failed or stopped early (status or report): " + ", ".join(broken), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
