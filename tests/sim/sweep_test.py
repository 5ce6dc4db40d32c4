#!/usr/bin/python3
"""pelko-sweep on a 2 x 2 grid x 2 seeds of 2-day runs: a worker killed mid-sweep, a sweep stopped
and resumed, a run failing once and for good. Every complete result must equal --serial's.

usage: sweep_test.py PELKO_SIM"""
import glob
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SWEEP = os.path.join(HERE, "..", "..", "tools", "sim", "pelko-sweep")
SIM = None
# Short visits keep the runs quick; two days still cross a night in the background.
GRID = """days: 2
seeds: 2
options: ["--visits", "2", "--minutes", "2"]
parameters:
  foodUnitPrice.1: [10, 15]
  createTiming: [10, 20]
"""
CELLS = ["c000", "c001", "c002", "c003"]


def wait_for(pred, what, seconds=60):
    end = time.monotonic() + seconds
    while not pred():
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.05)


def write_wrapper(path, body):
    """A pelko-sim stand-in: the shell body, then the real program."""
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"#!/bin/sh\nd={os.path.dirname(path)}\ncase \" $* \" in *' --check '*) exec {SIM} \"$@\";; esac\n"
                f"{body}\nexec {SIM} \"$@\"\n")
    os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)
    return path


def sweep(work, out, *args, sim=None):
    return subprocess.run([sys.executable, SWEEP, os.path.join(work, "grid.yaml"), "--out", out, "--no-report",
                           "--sim", sim or SIM, *args], capture_output=True, text=True, timeout=240, check=False)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def cells(out):
    result = {}
    for c in CELLS:
        p = os.path.join(out, "cells", f"{c}.csv")
        result[c] = read(p) if os.path.exists(p) else None
    return result


class Sweep(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="pelko-sweep-test-")
        with open(os.path.join(cls.work, "grid.yaml"), "w", encoding="utf-8") as f:
            f.write(GRID)
        ref = os.path.join(cls.work, "serial")
        r = sweep(cls.work, ref, "--serial")
        assert r.returncode == 0, r.stderr
        cls.reference = cells(ref)
        assert all(cls.reference.values()), "the serial sweep left a cell out"
        assert len(set(cls.reference.values())) == 4, "the cells did not differ"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def folder(self, name):
        d = os.path.join(self.work, name)
        os.mkdir(d)
        return d

    def test_a_worker_killed_mid_sweep_loses_nothing_and_a_failed_task_is_run_again(self):
        d = self.folder("killed")
        out = os.path.join(d, "out")
        # The first run to start once a run's CSV exists waits (holding its worker) until the test
        # has killed that worker; the first try of c003 seed 2 fails and must be retried.
        sim = write_wrapper(os.path.join(d, "sim"), f"""
if ls {out}/cells/*/seed-*.csv >/dev/null 2>&1 && mkdir "$d/held" 2>/dev/null; then
  echo $PPID > "$d/worker.part" && mv "$d/worker.part" "$d/worker"
  while [ ! -e "$d/go" ]; do sleep 0.05; done
  exit 1
fi
case " $* " in *c003/tables.json*' --seed 2 '*|*' --seed 2 '*c003/tables.json*)
  mkdir "$d/failed-once" 2>/dev/null && exit 1;;
esac""")
        p = subprocess.Popen([sys.executable, SWEEP, os.path.join(self.work, "grid.yaml"), "--out", out,
                              "--no-report", "--workers", "2", "--sim", sim],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            wait_for(lambda: os.path.exists(os.path.join(d, "worker")) or p.poll() is not None, "a held run")
            self.assertIsNone(p.poll(), "the sweep ended without holding a run")
            worker = int(read(os.path.join(d, "worker")))
            self.assertNotEqual(worker, p.pid, "the run was not on a worker process")
            os.kill(worker, signal.SIGKILL)
            stdout, stderr = p.communicate(timeout=180)
        finally:
            open(os.path.join(d, "go"), "w").close()
            if p.poll() is None:
                p.kill()
        self.assertEqual(p.returncode, 0, stderr)
        self.assertTrue(os.path.isdir(os.path.join(d, "failed-once")), "no run failed: the retry went untested")
        self.assertEqual(cells(out), self.reference)
        self.assertEqual(glob.glob(os.path.join(out, "cells", "*", ".*")), [], "a run's files were left")

    def test_a_stopped_sweep_resumed_runs_only_the_missing_runs(self):
        d = self.folder("resumed")
        out = os.path.join(d, "out")
        # The third run kills the sweep (its parent, --serial) before it writes anything.
        sim = write_wrapper(os.path.join(d, "sim"), """
echo run >> "$d/count"
if [ "$(wc -l < "$d/count")" -eq 3 ]; then kill -9 $PPID; exit 1; fi""")
        r = sweep(self.work, out, "--serial", sim=sim)
        self.assertEqual(r.returncode, -signal.SIGKILL, r.stderr)
        self.assertEqual(len(glob.glob(os.path.join(out, "cells", "*", "seed-*.csv"))), 2)
        self.assertEqual(glob.glob(os.path.join(out, "cells", "*.csv")), [], "a cell was gathered unfinished")
        r = sweep(self.work, out, "--serial")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("6 of 8 runs to do", r.stdout)
        self.assertEqual(cells(out), self.reference)
        r = sweep(self.work, out, "--serial")
        self.assertIn("0 of 8 runs to do", r.stdout)

    def test_a_run_that_fails_twice_is_reported_and_the_rest_kept(self):
        d = self.folder("failing")
        out = os.path.join(d, "out")
        sim = write_wrapper(os.path.join(d, "sim"), """
case " $* " in *c001/tables.json*' --seed 1 '*|*' --seed 1 '*c001/tables.json*)
  echo try >> "$d/tries"; echo "pelko-sim: broken on purpose" >&2; exit 1;;
esac""")
        r = sweep(self.work, out, "--serial", sim=sim)
        self.assertEqual(r.returncode, 1)
        self.assertIn("cell c001 seed 1 failed twice: pelko-sim exit 1: pelko-sim: broken on purpose", r.stderr)
        self.assertEqual(len(read(os.path.join(d, "tries")).split()), 2)
        got = cells(out)
        self.assertIsNone(got["c001"])
        self.assertEqual({c: v for c, v in got.items() if c != "c001"},
                         {c: v for c, v in self.reference.items() if c != "c001"})

    def test_a_bad_grid_or_cell_is_refused_before_anything_runs(self):
        d = self.folder("bad")
        cases = [
            ("days: 2\nparameters:\n  weaponCost.9.1: [5]\n", "cell c000: pelko-sim: "),
            ("days: 2\nparameters:\n  weaponCost.1.1: [-5]\n", "must be between 0 and 99999"),
            ("days: 0\n", "days: a whole number from 1 to 3650"),
            ("days: 2\nseed: 3\n", "unknown grid key seed"),
            ("days: 2\nparameters:\n  tables: [nowhere.json]\n", "tables: no file"),
        ]
        for i, (text, error) in enumerate(cases):
            g = os.path.join(d, f"g{i}.yaml")
            with open(g, "w", encoding="utf-8") as f:
                f.write(text)
            out = os.path.join(d, f"out{i}")
            r = subprocess.run([sys.executable, SWEEP, g, "--out", out, "--serial", "--sim", SIM],
                               capture_output=True, text=True, timeout=60, check=False)
            self.assertEqual(r.returncode, 2, text)
            self.assertIn(error, r.stderr, text)
            self.assertEqual(glob.glob(os.path.join(out, "cells", "*", "seed-*")), [], text)


class Report(unittest.TestCase):
    def test_outcomes_of_a_run_and_their_quantiles(self):
        sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "sim"))
        from pelko_sweep import report

        def day(d, level, types, diary, money):
            return {"visit": "0", "day": str(d), "level": str(level), "types_met": str(types), "diary": str(diary),
                    "money": str(money)}
        rows = [day(1, 10, 5, 1, 100), {"visit": "1", "day": "2", "level": "99", "types_met": "40", "diary": "16",
                                        "money": "0"},
                day(2, 30, 12, 3, 200), day(7, 60, 40, 8, 700), day(8, 99, 40, 16, 800)]
        got = report.run_outcomes(rows, 8)
        self.assertEqual(got, {"level25": 2, "level50": 7, "level99": 8, "types40": 7, "ending": 8, "money7": 700,
                               "money30": None}, "a visit's row is not an end of day; day 30 is beyond the run")
        got = report.run_outcomes(rows[:3], 2)
        self.assertEqual((got["level99"], got["money7"]), (report.NOT_REACHED, None))
        inf = report.NOT_REACHED
        self.assertEqual(report.summary([3, 1, inf, 2, None]), (1, 2, inf, 3, 4))
        self.assertEqual(report.summary([5] * 9 + [inf]), (5, 5, 5, 9, 10))
        self.assertIsNone(report.summary([None, None]))

    def test_the_report_of_a_finished_sweep_names_every_parameter_and_cell(self):
        work = tempfile.mkdtemp(prefix="pelko-sweep-report-")
        try:
            with open(os.path.join(work, "grid.yaml"), "w", encoding="utf-8") as f:
                f.write(GRID.replace("seeds: 2", "seeds: 1").replace("[10, 15]", "[10]"))
            out = os.path.join(work, "out")
            r = subprocess.run([sys.executable, SWEEP, os.path.join(work, "grid.yaml"), "--out", out, "--serial",
                                "--sim", SIM], capture_output=True, text=True, timeout=120, check=False)
            self.assertEqual(r.returncode, 0, r.stderr)
            page = read(os.path.join(out, "report.html"))
            for text in ("<h2>foodUnitPrice.1</h2>", "<h2>createTiming</h2>", "cells/c000.csv", "cells/c001.csv",
                         "not reached", "[0/1 reached]"):
                self.assertIn(text, page)
            self.assertNotIn("cells/c002.csv", page)
            if shutil.which("gnuplot"):
                for p in ("param-foodUnitPrice_1.png", "param-createTiming.png"):
                    self.assertGreater(os.path.getsize(os.path.join(out, p)), 1000, p)
        finally:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    SIM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
