"""Whether two builds did the same work: the game state their end dumps agree on.

A ratio of two builds' times counts only when both played the same game. Compared:

- clock and frame: both ran the same number of frames to the same virtual time;
- money, exp and socialReturnLevel (the level): what the play earned;
- every stored `defeat*` count: which NEETs were defeated, and how often;
- the NEETs in the house: how many, and each one's slot, type and life.

Not compared, as builds that play alike may still differ there: the sprites (how a frame is
drawn: a build may keep or reuse other nodes), the audio and host command lists, the missing
names, the offer and video sections and the store's other keys (a later feature adds its own
keys and sections without changing the play).
"""
import json


def _load(path):
    with open(path) as f:
        return json.load(f)


def summary(dump):
    """The compared part of a dump (the parsed JSON)."""
    state = dump.get("state", {})
    store = dump.get("store", {})
    return {
        "clock": dump.get("clock"),
        "frame": dump.get("frame"),
        "money": state.get("money"),
        "exp": state.get("exp"),
        "level": state.get("socialReturnLevel"),
        "defeats": {k: v for k, v in sorted(store.items()) if k.startswith("defeat")},
        "neets": [(n.get("slot"), n.get("type"), n.get("life")) for n in dump.get("neets", [])],
    }


def differences(dump_a, dump_b, ignore=()):
    """The compared keys whose values differ, as lines; empty when the builds did the same work.
    ignore: keys left out (a window run is on the wall clock, so its clock differs run to run)."""
    a, b = summary(_load(dump_a)), summary(_load(dump_b))
    lines = []
    for key in a:
        if key not in ignore and a[key] != b[key]:
            if key == "neets":
                lines.append(f"neets: {len(a[key])} against {len(b[key])}, first difference "
                             f"{next((x, y) for x, y in zip(a[key] + [None], b[key] + [None]) if x != y)}")
            elif key == "defeats":
                keys = sorted(set(a[key]) | set(b[key]))
                lines.append("defeats: " + ", ".join(f"{k} {a[key].get(k)} against {b[key].get(k)}"
                                                     for k in keys if a[key].get(k) != b[key].get(k)))
            else:
                lines.append(f"{key}: {a[key]} against {b[key]}")
    return lines


def describe(dump):
    s = summary(_load(dump))
    return (f"clock {s['clock']}, frame {s['frame']}, money {s['money']}, exp {s['exp']}, level {s['level']}, "
            f"{sum(s['defeats'].values())} defeats, {len(s['neets'])} NEETs")
