#!/usr/bin/env bash
# Fails on an include that goes against the layers: scripts/check-layers.sh
#   engine/ never includes the game, the JNI glue, the shells or the tests;
#   within the engine a module includes only itself and the modules listed below it;
#   in the game, nothing outside app/ includes an app/ header except the state (which holds the
#   main scene): actors and windows reach the scene through the state's helpers.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'PY'
import os, re, sys

# module: the modules it may include (besides itself)
ENGINE = {
    "core": set(),
    "host": {"core"},
    "assets": {"core"},
    "audio": {"core", "assets"},
    "store": {"core", "assets"},
    "net": {"core", "assets"},
    "ui": {"core", "assets", "audio"},
    "backend/null": {"core", "assets", "audio"},
    "backend/gpu": {"core"},
    "backend/sdl": {"core", "assets", "audio", "backend/null", "backend/gpu"},
    "shell": {"core", "host", "assets", "audio", "store", "backend/null"},
    # The host bridge on a JVM and the activity driver that runs the game for a Java host.
    "host/jni": {"core", "host", "assets", "audio", "store", "backend/null"},
}
GAME_FOLDERS = {d for d in os.listdir("Classes") if os.path.isdir(os.path.join("Classes", d))}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)

def engine_module(path):
    rest = path[len("engine/"):]
    for m in sorted(ENGINE, key=len, reverse=True):
        if rest.startswith(m + "/"):
            return m
    return None

def sources(root):
    for d, _, files in os.walk(root):
        for f in files:
            if f.endswith((".h", ".cpp")):
                yield os.path.join(d, f)

errors = []
for path in sources("engine"):
    here = engine_module(path)
    for inc in INCLUDE.findall(open(path, encoding="utf-8").read()):
        top = inc.split("/")[0]
        if inc.startswith("engine/"):
            there = engine_module(inc)
            if here is None or there is None:
                errors.append(f"{path}: {inc}: a folder outside the engine's module list")
            elif there != here and there not in ENGINE[here]:
                errors.append(f"{path}: engine/{here} includes engine/{there} ({inc}), which is above it")
        elif top in GAME_FOLDERS or top in ("jni", "desktop", "tests", "bench", "tools", "Classes"):
            errors.append(f"{path}: the engine includes {inc}")
for path in sources("Classes"):
    folder = path.split("/")[1]
    for inc in INCLUDE.findall(open(path, encoding="utf-8").read()):
        if inc.startswith(("jni/", "desktop/", "tests/", "bench/")):
            errors.append(f"{path}: the game includes {inc}")
        elif inc.startswith("app/") and folder not in ("app", "state"):
            errors.append(f"{path}: {folder}/ includes {inc}; use the state's main-scene helpers")

for e in errors:
    print("check-layers:", e)
if errors:
    print(f"check-layers: {len(errors)} include(s) against the layers")
    sys.exit(1)
print("check-layers: the includes follow the layers")
PY
