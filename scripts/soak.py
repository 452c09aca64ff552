#!/usr/bin/env python3
"""The soak of scripts/soak.sh: kills the game at the steps of its durable writes and starts it on
damaged saves, then prints one table. Called by soak.sh with the built programs' paths."""
import argparse
import concurrent.futures as futures
import json
import os
import random
import shutil
import subprocess
import tempfile

STORE = "PlayerPrefs.json"
BACKUP = STORE + ".bak"
COLUMNS = ["tried", "crashed", "hung", "unreadable", "campaigns lost", "backups missing"]


def run(cmd, env=None, timeout=120):
    """(status, hung): the exit status (negative for a signal) and whether it ran out of time."""
    try:
        p = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           stdin=subprocess.DEVNULL, timeout=timeout)
        return p.returncode, False, p.stdout.decode(errors="replace")
    except subprocess.TimeoutExpired:
        return None, True, ""


def read_json(path):
    """The file's JSON, None when it is missing, False when it does not parse."""
    try:
        with open(path, "rb") as f:
            return json.loads(f.read().decode("utf-8"))
    except FileNotFoundError:
        return None
    except (ValueError, UnicodeDecodeError):
        return False


def campaign_day(store):
    """The day of the campaign a store holds, or None."""
    if not isinstance(store, dict):
        return None
    entry = store.get("GAMEDATA")
    if not isinstance(entry, dict) or not isinstance(entry.get("value"), str) or not entry["value"]:
        return None
    try:
        record = json.loads(entry["value"])
    except ValueError:
        return None
    day = record.get("Day") if isinstance(record, dict) else None
    return day if isinstance(day, int) else None


def look(args, folder):
    """What a player finds: (status, hung, continue shown, day loaded)."""
    status, hung, out = run([args.savecheck, folder, args.assets], timeout=60)
    try:
        seen = json.loads(out.strip().splitlines()[-1])
        return status, hung, bool(seen.get("continue")), seen.get("day")
    except (ValueError, IndexError):
        return status, hung, False, None


def kill_trial(args, base, step, after, seed):
    """One run killed at a write step. Returns the row's counts, or None when the run never got there."""
    work = tempfile.mkdtemp(prefix="soak-kill-")
    try:
        folder = os.path.join(work, "data")
        if base:
            shutil.copytree(base, folder)
        else:
            os.makedirs(folder)
        env = dict(os.environ, SOAK_DIR=folder, SOAK_LOG=os.path.join(work, "steps"),
                   SOAK_KILL_AT=str(step), SOAK_KILL_AFTER=str(after), LD_PRELOAD=args.shim,
                   SDL_AUDIODRIVER="dummy")
        status, hung, _ = run([args.game, "--headless", "--autoplay", "--days", "2", "--difficulty", "1",
                               "--seed", str(seed), "--data-dir", folder], env=env)
        if status == 0:
            return None  # finished before that step
        row = dict.fromkeys(COLUMNS, 0)
        row["tried"] = 1
        row["hung"] += hung
        row["crashed"] += not hung and status != -9
        main, backup = read_json(os.path.join(folder, STORE)), read_json(os.path.join(folder, BACKUP))
        prefs = read_json(os.path.join(folder, "Preferences.json"))
        row["unreadable"] += main is False or backup is False or prefs is False
        generations = 0
        if os.path.exists(os.path.join(work, "steps")):  # killed before the first step, nothing is noted
            with open(os.path.join(work, "steps"), encoding="utf-8", errors="replace") as f:
                generations = sum(1 for line in f if line.split()[1:3] == ["rename", os.path.join(folder, STORE)])
        if base:
            generations += 1
        saved = campaign_day(main)
        row["backups missing"] += saved is not None and generations >= 2 and backup is None
        status, hung, shown, day = look(args, folder)
        row["hung"] += hung
        row["crashed"] += not hung and status != 0
        row["campaigns lost"] += saved is not None and (not shown or day != saved)
        return row
    finally:
        shutil.rmtree(work, ignore_errors=True)


def damage(text, rng):
    """The store's text damaged one way: a truncation, a bit flip, or a wrong type in one field."""
    kind = rng.randrange(4)
    if kind == 0:
        return text[:rng.randrange(len(text))], "truncated"
    if kind == 1:
        i = rng.randrange(len(text))
        return text[:i] + bytes([text[i] ^ (1 << rng.randrange(8))]) + text[i + 1:], "bit flip"
    store = json.loads(text.decode("utf-8"))
    wrong = rng.choice(['"5"', "null", "true", "[]", "{}", "1e39", "-1e39", "2147483648", "-2147483649",
                        '"\\ud800"', "1.5"])
    if kind == 2:
        record = json.loads(store["GAMEDATA"]["value"])
        field = rng.choice(sorted(record))
        record[field] = json.loads(wrong) if wrong not in ("1e39", "-1e39") else wrong
        value = json.dumps(record).replace('"1e39"', "1e39").replace('"-1e39"', "-1e39")
        store["GAMEDATA"]["value"] = value
        return json.dumps(store).encode(), "record field " + field
    key = rng.choice(sorted(store))
    out = json.dumps(store)
    old = json.dumps({key: store[key]})[1:-1]
    entry = dict(store[key])
    entry["value" if rng.randrange(2) else "type"] = "@"
    new = json.dumps({key: entry})[1:-1].replace('"@"', wrong)
    return out.replace(old, new, 1).encode(), "store key " + key


def damage_trial(args, base, seed):
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="soak-damage-")
    try:
        folder = os.path.join(work, "data")
        shutil.copytree(base, folder)
        with open(os.path.join(folder, STORE), "rb") as f:
            text = f.read()
        bad, _ = damage(text, rng)
        if rng.randrange(4) == 0:  # now and then the backup is damaged as well
            with open(os.path.join(folder, BACKUP), "rb") as f:
                worse, _ = damage(f.read(), rng)
            with open(os.path.join(folder, BACKUP), "wb") as f:
                f.write(worse)
        with open(os.path.join(folder, STORE), "wb") as f:
            f.write(bad)
        good = campaign_day(read_json(os.path.join(folder, BACKUP)))
        row = dict.fromkeys(COLUMNS, 0)
        row["tried"] = 1
        status, hung, shown, day = look(args, folder)
        row["hung"] += hung
        row["crashed"] += not hung and status != 0
        # The game may rewrite the store; what it leaves must read.
        row["unreadable"] += read_json(os.path.join(folder, STORE)) is False and os.path.exists(
            os.path.join(folder, STORE + ".damaged")) is False
        # A flipped digit may change the day itself, which no reader can tell; a campaign is lost when
        # none is offered at all.
        row["campaigns lost"] += good is not None and (not shown or day is None)
        row["backups missing"] += not os.path.exists(os.path.join(folder, BACKUP))
        return row
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--savecheck", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--shim", required=True)
    ap.add_argument("--kills", type=int, default=500)
    ap.add_argument("--damaged", type=int, default=2000)
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()

    # A campaign two days in (a store and its backup), the start of every damaged trial and of half
    # the kills.
    base = tempfile.mkdtemp(prefix="soak-base-")
    status, _, _ = run([args.game, "--headless", "--autoplay", "--days", "2", "--difficulty", "1", "--seed",
                        "5", "--data-dir", base], env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    if status != 0 or campaign_day(read_json(os.path.join(base, STORE))) is None:
        raise SystemExit("soak: the base campaign did not play")
    probe = tempfile.mkdtemp(prefix="soak-probe-")
    env = dict(os.environ, SOAK_DIR=probe, SOAK_LOG=probe + ".steps", LD_PRELOAD=args.shim,
               SDL_AUDIODRIVER="dummy")
    run([args.game, "--headless", "--autoplay", "--days", "2", "--difficulty", "1", "--seed", "1",
         "--data-dir", probe], env=env)
    with open(probe + ".steps") as f:
        steps = sum(1 for _ in f)
    shutil.rmtree(probe, ignore_errors=True)
    os.remove(probe + ".steps")

    totals = {"kills": dict.fromkeys(COLUMNS, 0), "damaged files": dict.fromkeys(COLUMNS, 0)}
    rng = random.Random(22)
    with futures.ThreadPoolExecutor(args.jobs) as pool:
        kills = [pool.submit(kill_trial, args, base if i % 2 else None, rng.randrange(1, steps + 1),
                             rng.randrange(2), 1 + i % 7) for i in range(args.kills)]
        damaged = [pool.submit(damage_trial, args, base, 1000 + i) for i in range(args.damaged)]
        for name, jobs in (("kills", kills), ("damaged files", damaged)):
            for job in jobs:
                row = job.result()
                if row:
                    for c in COLUMNS:
                        totals[name][c] += row[c]
    shutil.rmtree(base, ignore_errors=True)

    print(f"Write steps per two-day run: {steps}; kills before or after a random one of them.")
    print("| trial | " + " | ".join(COLUMNS) + " |")
    print("| --- |" + " --- |" * len(COLUMNS))
    for name, row in totals.items():
        print(f"| {name} | " + " | ".join(str(row[c]) for c in COLUMNS) + " |")


if __name__ == "__main__":
    main()
