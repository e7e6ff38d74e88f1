#!/usr/bin/env python3
"""Long soak of the game under the sanitizer build: autoplay runs on one store, then a kill campaign.

Part one plays the game headless with mistakes, run after run on one preference store and one
analytics store, each run with its own seed and a bounded number of levels, so that the runs together
go through every level. Every run must exit 0 with no sanitizer report, both stores must pass
`PRAGMA integrity_check`, and the saved progress must be where the won levels put it.

Part two kills the game with SIGKILL at random moments (loading, playing, saving a won level) on a few
stores of its own, one worker per store. After every kill both stores must pass the integrity check and
the saved progress must not have gone back. The largest write-ahead log seen is reported.

Prints a summary of figures and exits 1 on any failure.
"""
import argparse
import json
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import threading
import time
from dataclasses import dataclass, field
from pathlib import Path

# What a sanitizer prints when it finds a fault; a run with any of these lines fails.
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer")
WON_LINE = re.compile(r"^level (\d+) won \(index (\d+)\)", re.M)


def level_count(content: Path) -> int:
    """The number of levels the game plays: those of the level list, else the level files."""
    try:
        listed = json.loads((content / "Levels" / "LevelsContainer.json").read_text())["fields"]["_levels"]
        if isinstance(listed, list):
            return len(listed)
    except (OSError, ValueError, KeyError, TypeError):
        pass
    return len(list((content / "Levels").glob("Level_*.json")))


@dataclass
class Progress:
    last: int = 0
    furthest: int = 0

    def reached(self) -> int:
        # The game restores from the larger of the two: a kill between the two writes of a win leaves
        # the saved level one ahead of the furthest.
        return max(self.last, self.furthest)


def read_progress(prefs: Path) -> Progress:
    if not prefs.exists():
        return Progress()
    with sqlite3.connect(f"file:{prefs}?mode=ro", uri=True) as db:
        rows = dict(db.execute("SELECT key, value FROM prefs WHERE key IN ('last_level', 'furthest_level')"))
    db.close()
    return Progress(int(rows.get("last_level", 0)), int(rows.get("furthest_level", 0)))


def integrity(store: Path) -> str:
    """'ok', or what is wrong with the store; a store not yet made is fine."""
    if not store.exists():
        return "ok"
    try:
        db = sqlite3.connect(f"file:{store}?mode=ro", uri=True, timeout=10)
        try:
            rows = [row[0] for row in db.execute("PRAGMA integrity_check")]
        finally:
            db.close()
    except sqlite3.Error as error:
        return f"cannot check: {error}"
    return "ok" if rows == ["ok"] else "; ".join(rows)


def wal_size(store: Path) -> int:
    try:
        return os.path.getsize(f"{store}-wal")
    except OSError:
        return 0


@dataclass
class Figures:
    runs: int = 0
    run_failures: int = 0
    levels_won: int = 0
    levels_seen: set = field(default_factory=set)
    kills: int = 0
    kills_while_saving: int = 0  # killed between a win and its popup
    aimed_kills: int = 0  # aimed at the write of a win
    ended_before_kill: int = 0
    integrity_checks: int = 0
    integrity_failures: int = 0
    progress_regressions: int = 0
    largest_wal: int = 0
    largest_store: int = 0
    failures: list = field(default_factory=list)
    lock: threading.Lock = field(default_factory=threading.Lock)

    def fail(self, message: str) -> None:
        with self.lock:
            self.failures.append(message)
        print("FAIL: " + message, flush=True)

    def note_store(self, *stores: Path) -> None:
        with self.lock:
            for store in stores:
                self.largest_wal = max(self.largest_wal, wal_size(store))
                if store.exists():
                    self.largest_store = max(self.largest_store, store.stat().st_size)


class Game:
    def __init__(self, binary: Path, content: Path, cores: str | None):
        self.binary, self.content, self.cores = binary, content, cores

    def command(self, store: Path, seed: int, levels: int, pick: int | None, captures: Path) -> list[str]:
        command = [str(self.binary), "--headless", "--autoplay", "--wrong-rate", "0.2", "--seed", str(seed),
                   "--levels", str(levels), "--content", str(self.content), "--prefs", str(store / "prefs.sqlite"),
                   "--analytics", str(store / "analytics.sqlite"), "--captures", str(captures)]
        if pick is not None:
            command += ["--pick-level", str(pick)]
        return (["taskset", "-c", self.cores] if self.cores else []) + command


def sanitizer_report(text: str) -> str | None:
    for line in text.splitlines():
        if any(mark in line for mark in SANITIZER_MARKS):
            return line.strip()
    return None


def check_stores(figures: Figures, store: Path, what: str) -> bool:
    good = True
    for name in ("prefs.sqlite", "analytics.sqlite"):
        verdict = integrity(store / name)
        with figures.lock:
            figures.integrity_checks += 1
        if verdict != "ok":
            with figures.lock:
                figures.integrity_failures += 1
            figures.fail(f"{what}: {store / name}: integrity_check: {verdict}")
            good = False
    return good


def pick_for(progress: Progress, count: int, rng: random.Random) -> int | None:
    """Once every level is done PLAY opens the list: pick a level, often the first so the run is long."""
    if progress.furthest < count:
        return None
    return 1 if rng.random() < 0.5 else rng.randint(1, count)


def soak_runs(game: Game, figures: Figures, out: Path, runs: int, levels: int, count: int, timeout: float) -> None:
    store = out / "soak-store"
    store.mkdir(parents=True, exist_ok=True)
    for run in range(runs):
        seed = 1000 + run
        before = read_progress(store / "prefs.sqlite")
        pick = None
        if before.furthest >= count:
            # Every level done: walk the list from the first level so the runs keep covering all.
            pick = (run * levels) % count + 1
        started = time.monotonic()
        command = game.command(store, seed, levels, pick, out / "captures" / "soak")
        try:
            result = subprocess.run(command, capture_output=True, text=True, timeout=timeout)
            code, output = result.returncode, result.stdout + result.stderr
        except subprocess.TimeoutExpired as expired:
            code, output = "timeout", (expired.stdout or b"").decode() + (expired.stderr or b"").decode()
        seconds = time.monotonic() - started
        (out / "logs").mkdir(exist_ok=True)
        (out / "logs" / f"soak-{run:03d}.log").write_text(" ".join(command) + "\n" + output)
        won = [int(number) for number, _ in WON_LINE.findall(output)]
        figures.runs += 1
        figures.levels_won += len(won)
        figures.levels_seen.update(won)
        what = f"soak run {run} (seed {seed})"
        report = sanitizer_report(output)
        if code != 0 or report:
            figures.run_failures += 1
            figures.fail(f"{what}: exit {code}{': ' + report if report else ''} (log {out}/logs/soak-{run:03d}.log)")
        figures.note_store(store / "prefs.sqlite", store / "analytics.sqlite")
        check_stores(figures, store, what)
        after = read_progress(store / "prefs.sqlite")
        # Before every level is done each run plays on from the furthest level by `levels` won levels.
        expected = min(count, before.furthest + len(won)) if pick is None else count
        if after.furthest != expected or after.furthest < before.furthest:
            figures.progress_regressions += after.furthest < before.furthest
            figures.fail(f"{what}: furthest level {before.furthest} -> {after.furthest} after {len(won)} won, "
                         f"expected {expected}")
        # The saved level is the one after the last win.
        expected_last = min(count, (before.furthest if pick is None else pick - 1) + len(won))
        if won and after.last != expected_last:
            figures.fail(f"{what}: saved level {after.last} after winning {won}, expected {expected_last}")
        if pick is None and len(won) != min(levels, count - before.furthest):
            figures.fail(f"{what}: won {len(won)} levels, expected {min(levels, count - before.furthest)}")
        print(f"run {run + 1}/{runs}: seed {seed}, won {won}, furthest {before.furthest} -> {after.furthest}, "
              f"exit {code}, {seconds:.1f} s", flush=True)


def wait_for_win(process: subprocess.Popen, log_path: Path, until: float) -> bool:
    """Waits until the run prints a won level (True), ends, or `until` passes."""
    with open(log_path) as log:
        while time.monotonic() < until and process.poll() is None:
            if WON_LINE.search(log.read()):
                return True
            log.seek(0)
            time.sleep(0.001)
    return False


def kill_worker(game: Game, figures: Figures, out: Path, worker: int, kills: int, count: int, longest: float,
                timeout: float, deadline: float) -> None:
    store = out / f"kill-store-{worker}"
    store.mkdir(parents=True, exist_ok=True)
    rng = random.Random(100 + worker)
    high = Progress()
    (out / "logs").mkdir(exist_ok=True)
    done = killed = 0
    lengths = []
    while killed < kills and time.monotonic() < deadline:
        progress = read_progress(store / "prefs.sqlite")
        command = game.command(store, rng.randrange(1 << 31), count, pick_for(progress, count, rng),
                               out / "captures" / f"kill-{worker}")
        log_path = out / "logs" / f"kill-{worker}-{done:03d}.log"
        with open(log_path, "w+") as log:
            log.write(" ".join(command) + "\n")
            log.flush()
            process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT)
            # Kill at any moment: while loading, playing, or writing a won level. Runs that end before
            # their kill shrink the window to the length of a whole run. Every third kill aims at the
            # write of a win: a few milliseconds after its line.
            window = min(longest, max(lengths[-5:], default=longest))
            aimed = done % 3 == 2
            launched = time.monotonic()
            ended = False
            if aimed:
                aimed = wait_for_win(process, log_path, launched + longest)
                if aimed:
                    time.sleep(rng.uniform(0.0, 0.005))
            else:
                try:
                    process.wait(timeout=rng.uniform(0.0, window))
                    ended = True
                except subprocess.TimeoutExpired:
                    pass
            if ended or process.poll() is not None:
                ended = True
                process.wait()
                lengths.append(time.monotonic() - launched)
            else:
                figures.note_store(store / "prefs.sqlite", store / "analytics.sqlite")
                os.kill(process.pid, signal.SIGKILL)
                process.wait(timeout=timeout)
                with figures.lock:
                    figures.aimed_kills += aimed
            log.seek(0)
            output = log.read()
        what = f"kill {worker}.{done}"
        if ended:
            with figures.lock:
                figures.ended_before_kill += 1
            report = sanitizer_report(output)
            if process.returncode != 0 or report:
                figures.fail(f"{what}: ended by itself with exit {process.returncode}"
                             f"{': ' + report if report else ''} (log {log_path})")
        else:
            killed += 1
            with figures.lock:
                figures.kills += 1
                # Killed between a win (its progress written as it is printed) and its popup.
                if output.rstrip().splitlines()[-1:] and WON_LINE.search(output.rstrip().splitlines()[-1]):
                    figures.kills_while_saving += 1
            report = sanitizer_report(output)
            if report:
                figures.fail(f"{what}: {report} (log {log_path})")
        figures.note_store(store / "prefs.sqlite", store / "analytics.sqlite")
        check_stores(figures, store, what)
        after = read_progress(store / "prefs.sqlite")
        # A win is printed just before it is saved; once a line follows it, its progress must have been kept.
        lines = output.rstrip().splitlines()
        won = [int(match.group(1)) for at, line in enumerate(lines[:-1]) if (match := WON_LINE.match(line))]
        if after.furthest < high.furthest or after.reached() < high.reached() or (won and after.reached() < max(won)):
            with figures.lock:
                figures.progress_regressions += 1
            figures.fail(f"{what}: progress went back: last/furthest {high.last}/{high.furthest} -> "
                         f"{after.last}/{after.furthest}, levels won this run {won}")
        high = Progress(max(high.last, after.last), max(high.furthest, after.furthest))
        if ended or not won:
            log_path.unlink()
        done += 1


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", type=Path, required=True, help="the tarn-game binary (of the sanitizer tree)")
    parser.add_argument("--content", type=Path, required=True)
    parser.add_argument("--out", type=Path, default=Path("/tmp/tarn-soak"), help="stores, logs and captures")
    parser.add_argument("--runs", type=int, default=50, help="autoplay runs on one store")
    parser.add_argument("--levels", type=int, default=0, help="levels each run plays (default: enough for "
                        "the runs to go through every level at least twice)")
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--workers", type=int, default=3, help="kill workers, each on a store of its own")
    parser.add_argument("--kill-within", type=float, default=12.0, help="the latest moment of a kill, seconds")
    parser.add_argument("--cores", default="", help="CPU list for taskset, e.g. 0-3 (default: any)")
    parser.add_argument("--minutes", type=float, default=40.0, help="stop the kill campaign after this long")
    args = parser.parse_args()

    count = level_count(args.content)
    if count == 0:
        print(f"{args.content}: no level files in Levels/", file=sys.stderr)
        return 1
    levels = args.levels or max(3, (2 * count + args.runs - 1) // args.runs)
    args.out.mkdir(parents=True, exist_ok=True)
    for old in list(args.out.glob("*-store*/*")) + list(args.out.glob("logs/*")):
        old.unlink()
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    os.environ.setdefault("SDL_VIDEODRIVER", "dummy")
    os.environ.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
    os.environ.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    game = Game(args.game, args.content, args.cores or None)
    figures = Figures()
    started = time.monotonic()
    print(f"{count} levels; {args.runs} runs of {levels} levels on one store beside {args.workers} kill workers",
          flush=True)

    timeout = 600.0
    deadline = started + args.minutes * 60
    share = [args.kills // args.workers + (worker < args.kills % args.workers) for worker in range(args.workers)]
    workers = [threading.Thread(target=kill_worker, args=(game, figures, args.out, worker, share[worker], count,
                                                          args.kill_within, timeout, deadline))
               for worker in range(args.workers)]
    for worker in workers:
        worker.start()
    soak_runs(game, figures, args.out, args.runs, levels, count, timeout)
    soak_seconds = time.monotonic() - started
    for worker in workers:
        worker.join()
    if figures.kills < args.kills:
        figures.fail(f"only {figures.kills} of {args.kills} kills within {args.minutes} minutes")
    missing = sorted(set(range(1, count + 1)) - figures.levels_seen)
    if missing:
        figures.fail(f"the soak runs never won levels {missing}")

    print("\nsoak summary")
    print(f"  levels                 {count}")
    print(f"  soak runs              {figures.runs} ({levels} levels each, one store), {figures.run_failures} failed, "
          f"{figures.levels_won} levels won, {soak_seconds:.0f} s")
    print(f"  kills (SIGKILL)        {figures.kills} ({figures.aimed_kills} aimed at the write of a win, {figures.kills_while_saving} between a win and its popup); "
          f"{figures.ended_before_kill} runs ended before their kill")
    print(f"  integrity checks       {figures.integrity_checks}, {figures.integrity_failures} failed")
    print(f"  progress regressions   {figures.progress_regressions}")
    print(f"  largest WAL            {figures.largest_wal} bytes (largest store {figures.largest_store} bytes)")
    print(f"  wall time              {time.monotonic() - started:.0f} s")
    print(f"  failures               {len(figures.failures)}")
    for failure in figures.failures[:20]:
        print("    " + failure)
    return 1 if figures.failures else 0


if __name__ == "__main__":
    sys.exit(main())
