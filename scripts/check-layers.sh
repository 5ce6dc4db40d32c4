#!/usr/bin/env bash
# Fails on an include that goes against the layers: scripts/check-layers.sh
# Every include (quoted, angle-bracketed, relative) of engine/ and Classes/ is resolved to the file
# it names, as the compiler would find it, and then:
#   engine/ never includes the game, the JNI glue, the shells, the tools or the tests;
#   within the engine a module includes only itself and the modules listed below it;
#   the game includes only the engine's modules it links and its own folders; nothing outside
#   app/ includes an app/ header except the state (which holds the main scene): actors and windows
#   reach the scene through the state's helpers;
#   an include spelled like a project path that names no file is refused, not taken for a
#   system header.
# The build stops most of these already (each target sees only what it links); a "../" include
# resolves from its own folder, which no include path can stop, so this check is the guard.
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
    # OpenGL ES 2 into the host's context (the phone's library).
    "backend/gles": {"core", "assets", "audio", "backend/null", "backend/gpu"},
    "shell": {"core", "host", "assets", "audio", "store", "backend/null"},
    # The host bridge on a JVM and the activity driver that runs the game for a Java host.
    "host/jni": {"core", "host", "assets", "audio", "store", "backend/null", "backend/gles"},
}
# What the game links (the `engine` library): not the SDL backend, its GPU pieces or the JVM bridge.
GAME_ENGINE = {"core", "host", "assets", "audio", "store", "net", "ui", "backend/null", "shell"}
ROOT = os.getcwd()
GAME_FOLDERS = {d for d in os.listdir("Classes") if os.path.isdir(os.path.join("Classes", d))}
PROJECT_TOPS = {"engine", "Classes", "jni", "desktop", "tests", "bench", "tools", "host"} | GAME_FOLDERS
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)

def engine_module(rel):
    rest = rel[len("engine/"):]
    for m in sorted(ENGINE, key=len, reverse=True):
        if rest.startswith(m + "/") and "/" not in rest[len(m) + 1:]:
            return m
    # engine/host/jni/exports/…: the bridge's exports belong to host/jni.
    for m in sorted(ENGINE, key=len, reverse=True):
        if rest.startswith(m + "/"):
            return m
    return None

def owner(rel):
    """(kind, name) of a project file: ("engine", module), ("game", folder) or (top folder, "")."""
    parts = rel.split("/")
    if parts[0] == "engine":
        return ("engine", engine_module(rel))
    if parts[0] == "Classes":
        return ("game", parts[1] if len(parts) > 2 else "")
    return (parts[0], "")

def resolve(path, quote, name):
    """The project file an include names (relative to the root), None for a header outside the
    project, or "" for a project spelling that names no file."""
    roots = []
    if quote == '"':
        roots.append(os.path.dirname(path))  # the including file's folder first, as compilers do
    # Where the build's include trees point: the engine's modules keep engine/<module>/… and the
    # game its folders; nothing else is on a library's path.
    roots += [".", "Classes"]
    for r in roots:
        p = os.path.normpath(os.path.join(r, name))
        if os.path.isfile(p):
            rel = os.path.relpath(os.path.realpath(p), ROOT)
            return None if rel.startswith("..") else rel
    return "" if name.split("/")[0] in PROJECT_TOPS or name.startswith("..") else None

def sources(root):
    for d, _, files in os.walk(root):
        for f in files:
            if f.endswith((".h", ".cpp")):
                yield os.path.join(d, f)

errors = []
def check(path, rule):
    text = open(path, encoding="utf-8").read()
    for quote, name in INCLUDE.findall(text):
        spelled = f'{quote}{name}{">" if quote == "<" else quote}'
        target = resolve(path, quote, name)
        if target is None:
            continue
        if target == "":
            errors.append(f"{path}: {spelled} names no file of the project")
            continue
        why = rule(path, owner(target))
        if why:
            errors.append(f"{path}: {spelled} ({target}): {why}")

def engine_rule(path, there):
    here = engine_module(path)
    kind, name = there
    if kind != "engine":
        return "the engine includes a file outside it"
    if here is None or name is None:
        return "a folder outside the engine's module list"
    if name != here and name not in ENGINE[here]:
        return f"engine/{here} includes engine/{name}, which is above it"
    return None

def game_rule(path, there):
    folder = path.split("/")[1]
    kind, name = there
    if kind == "engine":
        return None if name in GAME_ENGINE else f"the game includes engine/{name}, which it does not link"
    if kind != "game":
        return f"the game includes {kind}/"
    if name == "app" and folder not in ("app", "state"):
        return f"{folder}/ includes app/; use the state's main-scene helpers"
    return None

# GL, EGL and SDL live behind the engine.
PLATFORM = re.compile(r'^\s*#\s*include\s*<((?:GLES\d?|GL|EGL|KHR|SDL2?)/[^>]*|SDL[^>]*)>', re.M)
for root in ("Classes", "jni"):
    for path in sources(root):
        for inc in PLATFORM.findall(open(path, encoding="utf-8").read()):
            errors.append(f"{path}: the game includes <{inc}>, which lives behind the engine")

for path in sources("engine"):
    check(path, engine_rule)
for path in sources("Classes"):
    check(path, game_rule)

for e in errors:
    print("check-layers:", e)
if errors:
    print(f"check-layers: {len(errors)} include(s) against the layers")
    sys.exit(1)
print("check-layers: the includes follow the layers")
PY
