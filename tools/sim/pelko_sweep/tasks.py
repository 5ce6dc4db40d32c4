"""One task: one seed of one cell, a pelko-sim run whose CSV lands whole or not at all."""
import os
import shutil
import subprocess
import tempfile


class TaskFailed(Exception):
    pass


def write_atomically(path, text):
    fd, tmp = tempfile.mkstemp(prefix=".part-", dir=os.path.dirname(path))
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(text)
            f.flush()
            os.fsync(f.fileno())
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


def sim_command(sim, days, seed, out, options, tables, check=False):
    cmd = [sim, "--days", str(days), "--seed", str(seed), "--out", out, "--csv-only"] + list(options)
    for t in tables:
        cmd += ["--tables", t]
    if check:
        cmd.append("--check")
    return cmd


def run_task(sim, days, seed, options, tables, csv_path):
    """Runs pelko-sim for one seed and writes its CSV to csv_path; returns csv_path."""
    work = tempfile.mkdtemp(prefix=".run-", dir=os.path.dirname(csv_path))
    try:
        out = os.path.join(work, "out")
        p = subprocess.run(sim_command(sim, days, seed, out, options, tables), stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True, check=False)
        if p.returncode != 0:
            last = (p.stderr.strip().splitlines() or ["no message"])[-1]
            raise TaskFailed(f"pelko-sim exit {p.returncode}: {last}")
        with open(os.path.join(out, "report.csv"), encoding="utf-8") as f:
            text = f.read()
        write_atomically(csv_path, text)
        return csv_path
    finally:
        shutil.rmtree(work, ignore_errors=True)
