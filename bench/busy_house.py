#!/usr/bin/env python3
"""Headless frame rate of a busy house, side by side for one or more pelko builds.

    bench/busy_house.py [--repeat N] [--runs R] [--callgrind] [--neets K] [--no-touches] [--no-arrivals]
                        PELKO [PELKO ...]

Every run starts from the same saved house (25 NEETs, the tutorial done) in a fresh folder in
memory (/dev/shm when there is one), plays the shared prologue and then bench/busy_house.script
N times (6,000 frames each), and is timed from launch to exit. The builds take turns run after
run, so a machine loaded by others slows them alike; the report gives each build's median
frames per second and the ratio of every later build's median to the first's. With --callgrind
each build also runs once under valgrind's callgrind (--callgrind-repeat, 1 unless given), and
once more with the prologue alone; the report gives the instructions per frame of the whole
process and of the script's frames alone (the difference of the two runs), which other load
does not change.

Every run writes its end dump. No ratio is printed unless every run of every build ended in the
same game state as the first build's first run (bench/equal_work.py names the compared keys);
otherwise the differences are printed and the program exits 1.
"""
import argparse
import os
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

import equal_work

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
EPOCH = 1800000000  # the harness's default virtual clock
FRAMES_PER_SCRIPT = 6000
# The shared prologue: 3.5 s of title, a tap, one frame.
PROLOGUE_FRAMES = 210 + 1 + 1
NEETS = 25
ARRIVALS = True


def write_store(folder, count, arrivals=True):
    keys = {
        "save": 1, "money": 500, "exp": 0, "socialReturnLevel": 1, "equipWeapon": 0, "TYPE_A": 1,
        "water": 1, "potato": 1, "drink": 1, "dvd": 1, "book": 1, "zukanPage": 1, "diaryPage": 1,
        "Bgm": 1, "Se": 1, "Push": 1, "isStartHelp": 1,
        # An arrival window open all run long (8 h), so new NEETs make up for the defeated.
        "canCreateNeet": 1,
        "createStartTime": EPOCH - 100, "createTimeMax": 28800, "createNeetCount": 1,
        "saveTime": EPOCH - 60,
    }
    if not arrivals:
        keys["canCreateNeet"] = 0  # the house keeps its count
    neets = ([(5, 3), (10, 4), (15, 9)] * 17)[:count]  # 25 by default, of three kinds and lives
    keys["neetNum"] = keys["saveNeetNum"] = len(neets)
    db = sqlite3.connect(os.path.join(folder, "settings.sqlite"))
    db.execute("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)")
    rows = list(keys.items())
    for k, (kind, life) in enumerate(neets, start=1):
        rows += [(f"nowNeetType{k}", kind), (f"nowNeetLife{k}", life), (f"runAwayTime{k}", 0.0)]
    db.executemany("INSERT INTO settings VALUES(?, ?)", rows)
    db.commit()
    db.close()


def write_script(path, repeat, touches=True):
    with open(os.path.join(ROOT, "tests/scenarios/prologue.script")) as f:
        text = f.read()
    with open(os.path.join(HERE, "busy_house.script")) as f:
        body = f.read()
    if not touches:
        # The same frames and background trips, no finger.
        body = "".join(l for l in body.splitlines(True) if l.split()[:1] not in (["down"], ["move"], ["up"]))
    with open(path, "w") as f:
        f.write(text if text.endswith("\n") else text + "\n")
        f.write(body * repeat)


def run_once(pelko, script, dump, prefix=()):
    """Seconds from launch to exit; the end dump is written to dump."""
    base = "/dev/shm" if os.path.isdir("/dev/shm") else None
    with tempfile.TemporaryDirectory(prefix="pelko-busy-", dir=base) as data:
        write_store(data, NEETS, ARRIVALS)
        cmd = list(prefix) + [pelko, "--headless", "--data", data, "--script", script, "--dump", dump]
        start = time.perf_counter()
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        seconds = time.perf_counter() - start
        if done.returncode != 0:
            sys.exit(f"{pelko} exited {done.returncode}: {done.stderr.strip()[-400:]}")
        return seconds


def callgrind_instructions(pelko, script, dump):
    with tempfile.TemporaryDirectory(prefix="pelko-busy-cg-") as out:
        outfile = os.path.join(out, "callgrind.out")
        run_once(pelko, script, dump, ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + outfile])
        for line in open(outfile):
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    return None


def same_game(pelko, run, reference, dump):
    if dump == reference:
        return
    diff = equal_work.differences(reference, dump)
    if diff:
        sys.exit(f"unequal work: {pelko} (run {run}) ended in another game state than the first build's "
                 "first run, so no ratio is given:\n  " + "\n  ".join(diff))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--repeat", type=int, default=10, help="times the 6,000-frame script is played")
    ap.add_argument("--runs", type=int, default=5, help="timed runs of each build")
    ap.add_argument("--callgrind", action="store_true", help="also count instructions under callgrind")
    ap.add_argument("--callgrind-repeat", type=int, default=1)
    ap.add_argument("--neets", type=int, default=25, help="NEETs in the saved house (at most 50)")
    ap.add_argument("--no-touches", action="store_true", help="play the script's frames without its finger")
    ap.add_argument("--no-arrivals", action="store_true", help="no arrival window: the NEET count stays put "
                    "without touches")
    ap.add_argument("pelko", nargs="+")
    args = ap.parse_args()
    global NEETS, ARRIVALS
    NEETS = args.neets
    ARRIVALS = not args.no_arrivals

    with tempfile.TemporaryDirectory(prefix="pelko-busy-script-") as tmp:
        script = os.path.join(tmp, "run.script")
        write_script(script, args.repeat, not args.no_touches)
        frames = PROLOGUE_FRAMES + FRAMES_PER_SCRIPT * args.repeat
        times = {p: [] for p in args.pelko}
        reference = os.path.join(tmp, "reference.json")
        for run in range(args.runs):
            for p in args.pelko:
                dump = reference if not os.path.exists(reference) else os.path.join(tmp, "run.json")
                times[p].append(run_once(p, script, dump))
                same_game(p, run, reference, dump)
        print(f"equal work: every run ended alike ({equal_work.describe(reference)})")
        print(f"busy house: {frames} frames a run, {args.runs} runs each, medians")
        first = None
        for p in args.pelko:
            fps = frames / statistics.median(times[p])
            first = first or fps
            print(f"  {p}: {fps:,.0f} frames/s ({frames / fps:.3f} s a run)  x{fps / first:.2f}")
        if args.callgrind:
            # Each build also plays the prologue alone: the difference is the script's frames,
            # without launch and exit.
            cg = os.path.join(tmp, "cg.script")
            write_script(cg, args.callgrind_repeat, not args.no_touches)
            bare = os.path.join(tmp, "bare.script")
            write_script(bare, 0)
            cg_frames = PROLOGUE_FRAMES + FRAMES_PER_SCRIPT * args.callgrind_repeat
            script_frames = FRAMES_PER_SCRIPT * args.callgrind_repeat
            cg_reference = os.path.join(tmp, "cg-reference.json")
            irs = []
            for p in args.pelko:
                dump = cg_reference if not os.path.exists(cg_reference) else os.path.join(tmp, "cg-run.json")
                irs.append((callgrind_instructions(p, cg, dump),
                            callgrind_instructions(p, bare, os.path.join(tmp, "bare.json"))))
                same_game(p, "callgrind", cg_reference, dump)
            print(f"callgrind, {cg_frames} frames, equal work ({equal_work.describe(cg_reference)}):")
            base = None
            for p, (ir, bare_ir) in zip(args.pelko, irs):
                frame = (ir - bare_ir) / script_frames
                base = base or (ir, frame)
                print(f"  {p}: {ir:,} instructions in all ({ir / cg_frames:,.0f} a frame, x{ir / base[0]:.3f}); "
                      f"the script's frames alone {frame:,.0f} a frame (x{frame / base[1]:.3f})")

if __name__ == "__main__":
    main()
