"""The command line of pelko-sweep."""
import argparse
import os
import sys

from .grid import Grid, GridError
from . import report, runner

USAGE_NOTE = """
The grid file (YAML or JSON):
  days: 30                       # each run's days
  seeds: 50                      # seeds 1..50; or a list [3, 9]; or {first: 1, count: 50}
  tables: base.json              # optional tables file under every cell
  options: ["--food", "drink"]   # optional pelko-sim options for every run
  parameters:                    # every combination is a cell
    tables: [shipped, examples/dear-upgrades.json]
    weaponCost.1.1: [500, 1000]
Files are relative to the grid file. OUT gets cells/<cell>/seed-<S>.csv per run, cells/<cell>.csv
per cell and report.html; running again in OUT runs only the missing runs.
"""


def default_sim():
    here = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    return os.path.join(here, "build", "tools", "sim", "pelko-sim")


class Parser(argparse.ArgumentParser):
    def error(self, message):
        sys.stderr.write(f"pelko-sweep: {message}\nsee pelko-sweep --help\n")
        sys.exit(2)


def main(argv):
    p = Parser(prog="pelko-sweep", description="Runs a grid of pelko-sim runs as tasks on Dask.",
               epilog=USAGE_NOTE, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("grid", help="the grid file (.yaml, .yml or .json)")
    p.add_argument("--out", required=True, help="the sweep's folder (made if missing; its parent must exist)")
    p.add_argument("--sim", default=os.environ.get("PELKO_SIM", default_sim()),
                   help="the pelko-sim every worker runs (default: $PELKO_SIM, else build/tools/sim/pelko-sim)")
    g = p.add_mutually_exclusive_group()
    g.add_argument("--scheduler", metavar="tcp://HOST:PORT", help="an existing Dask cluster's scheduler")
    g.add_argument("--serial", action="store_true", help="no Dask: every run in turn in this process")
    p.add_argument("--workers", type=int, metavar="N",
                   help="worker processes of the local cluster (default: the machine's cores)")
    p.add_argument("--no-report", action="store_true", help="gather the cells' CSVs, make no report")
    a = p.parse_args(argv)
    if a.workers is not None and a.workers < 1:
        p.error("--workers must be 1 or more")
    if a.workers is not None and (a.serial or a.scheduler):
        p.error("--workers is for the local cluster")
    out = os.path.abspath(a.out)
    if not os.path.isdir(out):
        if not os.path.isdir(os.path.dirname(out)):
            p.error(f"--out {a.out}: the folder {os.path.dirname(out)} does not exist")
        os.mkdir(out)
    if not (os.path.isfile(a.sim) and os.access(a.sim, os.X_OK)):
        p.error(f"--sim {a.sim} is not a program")
    try:
        grid = Grid(a.grid)
    except (GridError, OSError) as e:
        p.error(str(e))
    try:
        cells, complete, failures = runner.run(grid, out, os.path.abspath(a.sim), serial=a.serial,
                                               scheduler=a.scheduler, workers=a.workers)
    except GridError as e:
        print(f"pelko-sweep: {e}", file=sys.stderr)
        return 2
    if not a.no_report and complete:
        report.write(grid, out, complete, len(cells))
        print(f"pelko-sweep: report in {os.path.join(out, 'report.html')}")
    if failures:
        print(f"pelko-sweep: {len(failures)} run(s) failed; run again in the same folder to retry them",
              file=sys.stderr)
        return 1
    return 0
