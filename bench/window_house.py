#!/usr/bin/env python3
"""The window's costs, side by side for one or more pelko builds (the first is the reference).

    bench/window_house.py [--runs R] BUILD [BUILD ...]

BUILD is a build folder (holding bench/house_draw_bench and pelko). All runs use SDL's OpenGL
renderer (Mesa llvmpipe, LP_NUM_THREADS=2 unless set; the frame benchmark on SDL's offscreen
video driver, the program in a window on DISPLAY), and the builds
take turns run after run, so a machine loaded by others slows them alike. Reported, as medians:

- a full house's frame: house_draw_bench's scene frame (its median over rounds) and the geometry
  calls (batches) a frame sends to SDL;
- launch: `pelko` with a window (on the X display in DISPLAY, e.g. an Xvfb) from exec until the
  title's first frame is shown, and until the title is ready (its sheets loaded: it plays its
  jingle then). The moments come from bench/launch_stamps.c, preloaded into the run (built here
  with cc), which stamps the first SDL_RenderPresent and the first sound effect, so that any build
  can be measured, older ones included;
- peak memory: the maximum resident set of a window run that plays the prologue into the house and
  a second of it (getrusage of the child).

Every window run writes its end dump, and no ratio is printed unless each run ended in the same
game state as the first build's run of the same script (bench/equal_work.py names the compared
keys); otherwise the differences are printed and the program exits 1. house_draw_bench checks its
own frames (its exit status).
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

import equal_work

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def env(offscreen=False):
    e = dict(os.environ)
    if offscreen:
        e["SDL_VIDEODRIVER"] = "offscreen"
    e.setdefault("LP_NUM_THREADS", "2")
    e["SDL_AUDIODRIVER"] = "dummy"
    return e


def house_frame(build):
    out = subprocess.run([os.path.join(build, "bench/house_draw_bench"), "--benchmark_filter=scene_frame"],
                         capture_output=True, text=True, env=env(True))
    if out.returncode != 0:
        sys.exit(f"{build}: house_draw_bench exited {out.returncode}: {out.stderr[-400:]}")
    calls = re.search(r"in (\d+) to (\d+) geometry calls", out.stdout)
    plain = re.sub(r"\x1b\[[0-9;]*m", "", out.stdout)  # the bench's reporter colours regardless
    times = [float(m.group(1)) for m in re.finditer(r"^scene_frame\S*\s+([\d.]+) us", plain, re.M)]
    return statistics.median(times) / 1000.0, (int(calls.group(1)), int(calls.group(2)))


def build_stamps(folder):
    lib = os.path.join(folder, "launch_stamps.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", lib, os.path.join(HERE, "launch_stamps.c"), "-ldl"],
                   check=True)
    return lib


def window_run(build, script, stamps, reference):
    """Seconds from exec to the first frame and to the first sound, and the peak resident set in
    MiB. The end dump must match reference (written there by the first run of the script)."""
    with tempfile.TemporaryDirectory(prefix="pelko-window-") as data:
        dump = reference if not os.path.exists(reference) else os.path.join(data, "end.json")
        cmd = [os.path.join(build, "pelko"), "--data", data, "--window", "405x720", "--script", script,
               "--dump", dump]
        e = env()
        e["LD_PRELOAD"] = stamps
        e["PELKO_FIRST_FRAME_FILE"] = os.path.join(data, "first-frame")
        e["PELKO_FIRST_SOUND_FILE"] = os.path.join(data, "first-sound")
        start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        pid = os.fork()
        if pid == 0:
            devnull = os.open(os.devnull, os.O_WRONLY)
            os.dup2(devnull, 1)
            os.dup2(devnull, 2)
            os.execve(cmd[0], cmd, e)
        _, status, usage = os.wait4(pid, 0)
        if status != 0:
            sys.exit(f"{build}: pelko exited with status {status} (is DISPLAY an X server?)")
        if dump != reference:
            # A window run is on the wall clock: its clock differs from run to run.
            diff = equal_work.differences(reference, dump, ignore=("clock",))
            if diff:
                sys.exit(f"unequal work: {build} ended {os.path.basename(script)} in another game state than the "
                         "first build, so no ratio is given:\n  " + "\n  ".join(diff))

        def since_start(name):
            path = os.path.join(data, name)
            if not os.path.exists(path):
                sys.exit(f"{build}: the run left no {name} stamp")
            with open(path) as f:
                return (int(f.read()) - start) / 1e9

        return since_start("first-frame"), since_start("first-sound"), usage.ru_maxrss / 1024.0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=5, help="runs of each build")
    ap.add_argument("builds", nargs="+")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="pelko-window-script-") as tmp:
        stamps = build_stamps(tmp)
        # Long enough for the title to be ready on a slow machine.
        title = os.path.join(tmp, "title.script")
        with open(title, "w") as f:
            f.write("frames 90\nquit\n")
        house = os.path.join(tmp, "house.script")
        with open(os.path.join(ROOT, "tests/scenarios/prologue.script")) as src, open(house, "w") as f:
            f.write(src.read().rstrip("\n") + "\nframes 60\nquit\n")
        r = {b: {"frame": [], "calls": None, "shown": [], "ready": [], "rss": []} for b in args.builds}
        for _ in range(args.runs):
            for b in args.builds:
                frame, calls = house_frame(b)
                r[b]["frame"].append(frame)
                r[b]["calls"] = calls
                shown, ready, _ = window_run(b, title, stamps, os.path.join(tmp, "title.json"))
                r[b]["shown"].append(shown)
                r[b]["ready"].append(ready)
                r[b]["rss"].append(window_run(b, house, stamps, os.path.join(tmp, "house.json"))[2])
        ref = args.builds[0]
        med = {b: {k: statistics.median(v) for k, v in r[b].items() if k != "calls"} for b in args.builds}
        print(f"equal work: title runs ended alike ({equal_work.describe(os.path.join(tmp, 'title.json'))}), "
              f"house runs ended alike ({equal_work.describe(os.path.join(tmp, 'house.json'))})")
        print(f"window costs, {args.runs} runs each, medians (LP_NUM_THREADS={env()['LP_NUM_THREADS']})")
        for b in args.builds:
            m = med[b]
            print(f"  {b}:")
            print(f"    full house frame {m['frame']:.2f} ms (x{m['frame'] / med[ref]['frame']:.2f}), "
                  f"{r[b]['calls'][0]} to {r[b]['calls'][1]} geometry calls a frame")
            print(f"    launch to the title's first frame {m['shown'] * 1000:.0f} ms "
                  f"(x{m['shown'] / med[ref]['shown']:.2f}); to the title ready {m['ready'] * 1000:.0f} ms "
                  f"(x{m['ready'] / med[ref]['ready']:.2f})")
            print(f"    peak resident memory, prologue into the house: {m['rss']:.0f} MiB "
                  f"(x{m['rss'] / med[ref]['rss']:.2f})")


if __name__ == "__main__":
    main()
