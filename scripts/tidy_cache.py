#!/usr/bin/env python3
"""Runs clang-tidy over translation units in parallel, skipping those it has found clean before.

  tidy_cache.py --build DIR [--root DIR] [--cache DIR] [--jobs N] [--tidy PROGRAM] FILE...

A clean verdict is kept under a key made of what decides it: the tool's version, every
.clang-tidy of the source tree, the unit's compile command and its preprocessed source (with
comments, so a NOLINT counts; every header it includes is in it). Findings are never kept, so a
unit with findings is linted again on every run. Paths under --root are replaced before hashing,
so a clone in another folder uses the same verdicts. Exit status 1 when a unit has findings.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import pathlib
import shlex
import subprocess
import sys
import time

# Arguments about the compiler's outputs, not what it reads.
DROP_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
DROP = {"-c", "-MD", "-MMD"}


def default_cache():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "pelko-tidy")


def tidy_configs(root):
    """Every .clang-tidy of the tree: git's list (build folders left out), else a walk."""
    listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard",
                             "--", "*.clang-tidy"], capture_output=True)
    if listed.returncode == 0:
        paths = [pathlib.Path(root, p.decode()) for p in listed.stdout.split(b"\0") if p]
    else:
        paths = list(pathlib.Path(root).rglob(".clang-tidy"))
    return sorted(p for p in paths if p.name == ".clang-tidy" and p.is_file())


def command_args(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def preprocess_args(args, preprocessor):
    out = [preprocessor]
    skip = False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a in DROP_WITH_VALUE:
            skip = True
            continue
        if a in DROP or a.startswith("-o"):
            continue
        out.append(a)
    return out + ["-E", "-C", "-o", "-"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True, help="folder with compile_commands.json")
    ap.add_argument("--root", default=os.getcwd(), help="the source tree (default: here)")
    ap.add_argument("--cache", default=os.environ.get("PELKO_TIDY_CACHE") or default_cache())
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--tidy", default="clang-tidy-14")
    ap.add_argument("--preprocessor", default="clang++-14")
    ap.add_argument("files", nargs="+")
    opts = ap.parse_args()

    root = os.path.realpath(opts.root)
    build = os.path.realpath(opts.build)
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = {os.path.realpath(os.path.join(e["directory"], e["file"])): e for e in json.load(f)}

    version = subprocess.run([opts.tidy, "--version"], check=True, capture_output=True, text=True).stdout
    common = hashlib.sha256(version.encode())
    for cfg in tidy_configs(root):
        common.update(str(cfg.relative_to(root)).encode() + b"\0" + cfg.read_bytes() + b"\0")
    os.makedirs(opts.cache, exist_ok=True)

    def relocated(data):
        return data.replace(root.encode(), b"<root>")

    def lint(path):
        """Returns (path, cached, findings text or None when clean)."""
        entry = entries[os.path.realpath(path)]
        args = command_args(entry)
        key = common.copy()
        key.update(relocated(os.path.relpath(path, root).encode() + b"\0"))
        key.update(relocated("\0".join(args[1:]).encode()) + b"\0")
        pre = subprocess.run(preprocess_args(args, opts.preprocessor), cwd=entry["directory"],
                             capture_output=True)
        if pre.returncode == 0:
            key.update(relocated(pre.stdout))
            stamp = os.path.join(opts.cache, key.hexdigest())
            if os.path.exists(stamp):
                os.utime(stamp)
                return path, True, None
        else:
            stamp = None  # not preprocessed: lint, keep nothing
        run = subprocess.run([opts.tidy, "-quiet", "-p", build, path], capture_output=True, text=True)
        text = run.stdout + run.stderr
        if run.returncode != 0 or "warning:" in text or "error:" in text:
            return path, False, text or f"{path}: clang-tidy exited with {run.returncode}\n"
        if stamp:
            with open(stamp, "w", encoding="utf-8"):
                pass
        return path, False, None

    # A unit this configuration does not build (the fuzz targets of another) is not linted here.
    files = [f for f in opts.files if os.path.realpath(f) in entries]
    started = time.monotonic()
    findings = []
    hits = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.jobs) as pool:
        for path, cached, text in pool.map(lint, files):
            hits += cached
            if text is not None:
                findings.append((path, text))
    # Verdicts not used for 30 days go.
    old = time.time() - 30 * 86400
    for stamp in os.scandir(opts.cache):
        if stamp.is_file() and stamp.stat().st_mtime < old:
            os.unlink(stamp.path)

    print(f"tidy-cache: {len(files)} units, {hits} clean from the cache, "
          f"{len(files) - hits} linted, {len(findings)} with findings "
          f"({len(opts.files) - len(files)} not in this build) "
          f"({time.monotonic() - started:.0f} s, cache {opts.cache})")
    for _, text in sorted(findings):
        sys.stdout.write(text)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
