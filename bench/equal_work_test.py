#!/usr/bin/env python3
"""The equal-work check can fail: two headless runs of one script agree, and a run one frame
longer, or one that defeated a NEET, does not.

    bench/equal_work_test.py PELKO
"""
import json
import os
import subprocess
import sys
import tempfile

import equal_work

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def run(pelko, tmp, name, body):
    script = os.path.join(tmp, name + ".script")
    with open(os.path.join(ROOT, "tests/scenarios/prologue.script")) as src, open(script, "w") as f:
        f.write(src.read().rstrip("\n") + "\n" + body)
    dump = os.path.join(tmp, name + ".json")
    with tempfile.TemporaryDirectory(prefix="pelko-equal-") as data:
        subprocess.run([pelko, "--headless", "--data", data, "--script", script, "--dump", dump], check=True,
                       stdout=subprocess.DEVNULL)
    return dump


def main():
    pelko = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory(prefix="pelko-equal-test-") as tmp:
        a = run(pelko, tmp, "a", "frames 120\n")
        b = run(pelko, tmp, "b", "frames 120\n")
        longer = run(pelko, tmp, "longer", "frames 121\n")
        if equal_work.differences(a, b):
            failures.append(f"two runs of one script differ: {equal_work.differences(a, b)}")
        diff = equal_work.differences(a, longer)
        if not any(line.startswith("frame:") for line in diff):
            failures.append(f"a run one frame longer passed as equal work: {diff}")
        # The same dump with one more defeat: the check reads the store's defeat counts.
        with open(a) as f:
            dump = json.load(f)
        dump.setdefault("store", {})["defeat7"] = dump.get("store", {}).get("defeat7", 0) + 1
        defeated = os.path.join(tmp, "defeated.json")
        with open(defeated, "w") as f:
            json.dump(dump, f)
        if not any(line.startswith("defeats:") for line in equal_work.differences(a, defeated)):
            failures.append("a run with one more defeat passed as equal work")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
