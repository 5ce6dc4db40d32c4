#!/usr/bin/env python3
"""Peak memory of the game hosted in a JVM over a long play against a short one.

    bench/jni_long_play.py [--short-hours H] [--long-hours H] [--limit PERCENT] JAVA HOST_JAR LIB_DIR ASSETS

Each run starts a JVM on the Java launcher (pelko.host.HeadlessLauncher), which loads the game's
shared library and drives it frame by frame through its JNI entry points, as a phone's render
thread does, under the harness's virtual clock. It plays a saved house of 25 NEETs with
arrivals open: the shared prologue, then for every 5 s of frames one sweep of a finger across
the room, and a 5-minute trip to the background after every 10 minutes of frames. The runs
differ only in how many hours of frames they play (1 and 24 by default).

The JVM's heap is fixed and touched at start (-Xms = -Xmx, AlwaysPreTouch; serial collector,
first-tier compiler), so its resident size does not follow the script's length; what grows is the
native side. That fixed part is most of the process: 10 % of it is far more than the run-to-run
noise, and a small leak (kilobytes an hour) stays under the limit. The peak resident size of
each JVM process (wait4's ru_maxrss) is printed; the program exits 1 when the long run's peak
is more than --limit percent above the short run's, or when a run did not play to its end in
the house.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import busy_house  # noqa: E402  (the saved house)

EPOCH = 1800000000
HEAP = "128m"
BLOCK_FRAMES = 300  # a sweep of 9 frames, then the rest of 5 s
TRIP_EVERY = 120  # blocks: 10 minutes of frames
TRIP_SECONDS = 300


def write_script(path, hours):
    with open(os.path.join(ROOT, "tests/scenarios/prologue.script")) as f:
        lines = f.read().splitlines()
    for block in range(hours * 3600 * 60 // BLOCK_FRAMES):
        y = 300 + (block % 8) * 60
        lines.append(f"down 60 {y}")
        for i in range(1, 9):
            lines += ["frames 1", f"move {60 + 65 * i} {y + 25 * i}"]
        lines += [f"up 580 {y + 200}", f"frames {BLOCK_FRAMES - 8}"]
        if block % TRIP_EVERY == TRIP_EVERY - 1:
            lines += ["background", f"wait {TRIP_SECONDS}", "foreground"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return busy_house.PROLOGUE_FRAMES + hours * 3600 * 60


def run(java, jar, lib_dir, assets, hours, tmp):
    data = os.path.join(tmp, f"data-{hours}")
    os.makedirs(data)
    busy_house.EPOCH = EPOCH
    busy_house.write_store(data, 25)
    script = os.path.join(tmp, f"play-{hours}.script")
    frames = write_script(script, hours)
    dump = os.path.join(tmp, f"end-{hours}.json")
    cmd = [java, f"-Xms{HEAP}", f"-Xmx{HEAP}", "-XX:+AlwaysPreTouch", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1",
           f"-Djava.library.path={lib_dir}", "-cp", jar, "pelko.host.HeadlessLauncher", "--assets", assets,
           "--data", data, "--script", script, "--dump", dump, "--epoch", str(EPOCH)]
    log_path = os.path.join(tmp, f"log-{hours}.txt")
    with open(log_path, "w") as log:
        proc = subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(proc.pid, 0)
    problems = []
    if os.waitstatus_to_exitcode(status) != 0:
        with open(log_path, errors="replace") as log:
            tail = log.read()[-800:]
        problems.append(f"exit {os.waitstatus_to_exitcode(status)}; the log ends:\n{tail}")
    end = {}
    if os.path.exists(dump):
        with open(dump) as f:
            end = json.load(f)
    if end.get("frame") != frames or end.get("scene") != "main":
        problems.append(f"ended at frame {end.get('frame')} in scene {end.get('scene')}, not {frames} in main")
    if not end.get("audio", {}).get("effects"):
        problems.append("no sound effect played")
    return usage.ru_maxrss, frames, end, problems


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--short-hours", type=int, default=1)
    ap.add_argument("--long-hours", type=int, default=24)
    ap.add_argument("--limit", type=float, default=10.0, help="percent the long run's peak may exceed the short's")
    ap.add_argument("java")
    ap.add_argument("jar")
    ap.add_argument("lib_dir")
    ap.add_argument("assets")
    args = ap.parse_args()
    failed = False
    peaks = {}
    with tempfile.TemporaryDirectory(prefix="pelko-jni-long-") as tmp:
        for hours in (args.short_hours, args.long_hours):
            peak, frames, end, problems = run(args.java, args.jar, args.lib_dir, args.assets, hours, tmp)
            peaks[hours] = peak
            print(f"{hours} h of frames ({frames:,} frames, clock at {end.get('clock', 0) - EPOCH:,} s): "
                  f"peak resident {peak:,} KB, {len(end.get('neets', []))} NEETs, "
                  f"money {end.get('state', {}).get('money')}")
            for p in problems:
                print(f"  {hours} h run: {p}")
                failed = True
    growth = 100.0 * (peaks[args.long_hours] - peaks[args.short_hours]) / peaks[args.short_hours]
    print(f"long against short: {peaks[args.long_hours] - peaks[args.short_hours]:+,} KB, {growth:+.1f} % "
          f"(limit {args.limit:.0f} %)")
    if growth > args.limit:
        print("the long run's peak is past the limit")
        failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
