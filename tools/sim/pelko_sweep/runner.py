"""Runs a grid's missing tasks on a Dask cluster (or in this process) and gathers the cells."""
import glob
import json
import os
import shutil
import subprocess
import sys

from .grid import GridError
from .tasks import TaskFailed, run_task, sim_command, write_atomically


def seed_csv(out, cell, seed):
    return os.path.join(out, "cells", cell, f"seed-{seed}.csv")


def cell_csv(out, cell):
    return os.path.join(out, "cells", f"{cell}.csv")


def cell_tables(grid, out, cell, values):
    """The tables files of a cell, in the order pelko-sim applies them."""
    files = list(grid.base_tables)
    if values.get("tables"):
        files.append(values["tables"])
    cells = {k: v for k, v in values.items() if k != "tables"}
    if cells:
        path = os.path.join(out, "cells", cell, "tables.json")
        text = json.dumps(cells, indent=1, sort_keys=True) + "\n"
        if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
            write_atomically(path, text)
        files.append(path)
    return files


def prepare(grid, out, sim):
    """Makes the folder (or checks it holds this grid), the cells' tables; returns the tasks."""
    os.makedirs(os.path.join(out, "cells"), exist_ok=True)
    desc = json.dumps(grid.describe(), indent=1, sort_keys=True) + "\n"
    gpath = os.path.join(out, "grid.json")
    if os.path.exists(gpath):
        if open(gpath, encoding="utf-8").read() != desc:
            raise GridError(f"{out} holds another grid's sweep (see its grid.json): use a new folder")
    else:
        write_atomically(gpath, desc)
    tasks, cells = [], []
    for cell, values in grid.cells():
        os.makedirs(os.path.join(out, "cells", cell), exist_ok=True)
        tables = cell_tables(grid, out, cell, values)
        # A bad cell fails every run of it the same way: refuse the grid before anything runs.
        p = subprocess.run(sim_command(sim, grid.days, grid.seeds[0], os.path.join(out, "unused"), grid.options,
                                       tables, check=True), capture_output=True, text=True, check=False)
        if p.returncode != 0:
            last = (p.stderr.strip().splitlines() or [f"exit {p.returncode}"])[0]
            raise GridError(f"cell {cell}: {last}")
        cells.append((cell, values))
        for seed in grid.seeds:
            if not os.path.exists(seed_csv(out, cell, seed)):
                tasks.append((cell, seed, tables))
    return cells, tasks


def _serial(grid, out, sim, tasks):
    failures = []
    for cell, seed, tables in tasks:
        for attempt in (1, 2):
            try:
                run_task(sim, grid.days, seed, grid.options, tables, seed_csv(out, cell, seed))
                break
            except (TaskFailed, OSError) as e:
                if attempt == 2:
                    failures.append((cell, seed, str(e)))
    return failures


def _dask(grid, out, sim, tasks, scheduler, workers):
    from distributed import Client, LocalCluster, as_completed

    cluster = None
    if scheduler:
        client = Client(scheduler)
    else:
        # Workers import this package by the path the client has it on.
        here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        os.environ["PYTHONPATH"] = os.pathsep.join([here] + [p for p in [os.environ.get("PYTHONPATH")] if p])
        cluster = LocalCluster(n_workers=workers or os.cpu_count() or 1, threads_per_worker=1, processes=True,
                               host="127.0.0.1", dashboard_address=None)
        client = Client(cluster)
    failures = []
    try:
        which, futures = {}, []
        for cell, seed, tables in tasks:
            # A task that raises is run once more; one whose worker died is run again by the
            # scheduler on another worker.
            f = client.submit(run_task, sim, grid.days, seed, grid.options, tables, seed_csv(out, cell, seed),
                              key=f"pelko-{cell}-seed{seed}-{os.getpid()}", retries=1, pure=False)
            which[f.key] = (cell, seed)
            futures.append(f)
        for f in as_completed(futures):
            if f.status != "finished":
                cell, seed = which[f.key]
                failures.append((cell, seed, repr(f.exception())))
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    return failures


def run(grid, out, sim, serial=False, scheduler=None, workers=None):
    cells, tasks = prepare(grid, out, sim)
    total = len(cells) * len(grid.seeds)
    print(f"pelko-sweep: {len(cells)} cells x {len(grid.seeds)} seeds; {len(tasks)} of {total} runs to do",
          flush=True)
    if tasks:
        failures = (_serial(grid, out, sim, tasks) if serial
                    else _dask(grid, out, sim, tasks, scheduler, workers))
    else:
        failures = []
    # What runs on workers that died left behind; the runs themselves were done again.
    for cell, _ in cells:
        for left in glob.glob(os.path.join(out, "cells", cell, ".run-*")):
            shutil.rmtree(left, ignore_errors=True)
    for cell, seed, why in failures:
        print(f"pelko-sweep: cell {cell} seed {seed} failed twice: {why}", file=sys.stderr)
    complete = []
    for cell, values in cells:
        paths = [seed_csv(out, cell, s) for s in grid.seeds]
        if all(os.path.exists(p) for p in paths):
            write_atomically(cell_csv(out, cell), merge_csvs(paths))
            complete.append((cell, values))
    return cells, complete, failures


def merge_csvs(paths):
    """One CSV of the seeds' runs, numbered 1, 2, ... as pelko-sim --runs numbers them."""
    head, rows = None, []
    for k, p in enumerate(paths, start=1):
        with open(p, encoding="utf-8") as f:
            lines = f.read().splitlines()
        head = head or lines[0]
        for line in lines[1:]:
            rows.append(f"{k}," + line.split(",", 1)[1])
    return "\n".join([head] + rows) + "\n"
