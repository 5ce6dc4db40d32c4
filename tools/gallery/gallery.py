#!/usr/bin/env python3
"""Renders every screen a player meets, in each language's pack, and one contact sheet a language.

gallery.py --pelko BUILD/pelko --contactsheet BUILD/contactsheet --packs BUILD/assets
           --out DIR [--languages jp,us,...]

Each language plays four headless runs over the harness (a new game, a house in progress with the
offer button coming in, the same house swept for the new-type notice, a house with every diary
entry) and takes a screenshot of each state;
the screenshots are tiled into DIR/gallery-LANG-N.png. Exit status 1 when any state failed to
render (its name is printed), 2 on bad arguments.
"""
import argparse
import os
import sqlite3
import subprocess
import sys
import tempfile

EPOCH = 1800000000
LANGUAGES = ["jp", "cn", "tw", "kr", "us"]

# Menu bar, windows and panels: points from the game's layout (design units, origin bottom left).
WEAPON_ICON, FOOD_ICON, BOOK_ICON, OPTIONS_ICON, BACK = (160, 181), (320, 181), (480, 181), (590, 918), (80, 278)
FIRST_ROW = (320, 833)
WEAPON_BUTTON = (545, 834)
PANEL_CLOSE = (504, 365)
FOOD_BUY = (371, 448)
DIARY_TAB = (65.5, 718)
NEET_TAB = (65.5, 833)
LEFT_ARROW = (431, 391)
FIRST_ENTRY = (221, 806)
RIGHT_ARROW = (567, 391)
ENTRY_BACK = (553, 396)
LAST_DIARY_LABEL = (356, 457)
ENDING_BUTTON = (242, 416)


def tap(p):
    return "tap %g %g\n" % p


def past_tutorial(extra=None, neets=0):
    """A saved game past its tutorial, as a device stores it."""
    keys = {k: 1 for k in ["save", "isStartHelp", "socialReturnLevel", "water", "potato", "drink",
                           "dvd", "book", "TYPE_A", "zukanPage", "diaryPage", "createNeetCount",
                           "Bgm", "Se", "Push", "GameTime"]}
    keys.update({k: 0 for k in ["exp", "nowSelectFood", "equipWeapon", "pageType", "diaryNum",
                                "canCreateNeet", "createStartTime", "createTimeMax", "neetNum",
                                "noNewNeetCount", "TYPE_B", "TYPE_C", "TYPE_D", "TYPE_E"]})
    for t in range(1, 41):
        keys["defeat%d" % t] = 0
        keys["isNewZukan%d" % t] = 0
    for d in range(1, 17):
        keys["isNewDiary%d" % d] = 0
    keys["money"] = 500
    keys["saveTime"] = EPOCH
    keys.update(extra or {})
    rows = [(k, v) for k, v in keys.items()]
    for i in range(neets):
        rows += [("nowNeetType%d" % (i + 1), 2 + (i * 7) % 38), ("nowNeetLife%d" % (i + 1), 3),
                 ("runAwayTime%d" % (i + 1), 0.0)]
    if neets:
        rows.append(("neetNum", neets))
    return dict(rows)


def write_store(folder, keys):
    db = sqlite3.connect(os.path.join(folder, "settings.sqlite"))
    db.execute("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)")
    db.executemany("INSERT OR REPLACE INTO settings VALUES(?, ?)", list(keys.items()))
    db.commit()
    db.close()


def window_tour(shot, offer):
    """Every window and panel from the house, closing each on the way out."""
    tag = "-offer" if offer else ""
    s = tap(FOOD_ICON) + "wait 0.5\n" + shot("food" + tag)
    s += tap(FIRST_ROW) + "wait 0.5\n" + shot("food-quantity" + tag)
    s += tap(PANEL_CLOSE) + "wait 0.3\n" + tap(BACK) + "wait 0.5\n"
    s += tap(WEAPON_ICON) + "wait 0.5\n" + shot("weapon" + tag)
    s += tap(WEAPON_BUTTON) + "wait 0.5\n" + shot("weapon-upgrade" + tag)
    s += tap(PANEL_CLOSE) + "wait 0.3\n" + tap(BACK) + "wait 0.5\n"
    s += tap(OPTIONS_ICON) + "wait 0.5\n" + shot("options" + tag) + tap(BACK) + "wait 0.5\n"
    s += tap(BOOK_ICON) + "wait 0.5\n" + tap(NEET_TAB) + "wait 0.3\n" + shot("zukan-list" + tag)
    s += tap(FIRST_ENTRY) + "wait 0.5\n" + shot("zukan-detail-met" + tag) + tap(ENTRY_BACK) + "wait 0.3\n"
    s += tap(RIGHT_ARROW) + "wait 0.3\n" + tap(FIRST_ENTRY) + "wait 0.5\n"
    s += shot("zukan-detail-unmet" + tag) + tap(ENTRY_BACK) + "wait 0.3\n" + tap(LEFT_ARROW) + "wait 0.3\n"
    s += tap(DIARY_TAB) + "wait 0.5\n" + shot("diary-list" + tag)
    s += tap((356, 788)) + "wait 0.5\n" + shot("diary-entry" + tag) + tap(ENTRY_BACK) + "wait 0.3\n"
    s += tap(BACK) + "wait 0.5\n"
    return s


def sweep():
    """One finger drawn back and forth over the whole field: every NEET it crosses is a target."""
    s = "down 60 800\n"
    for row, y in enumerate(range(800, 300, -30)):
        xs = range(60, 600, 30) if row % 2 == 0 else range(580, 40, -30)
        s += "".join("move %d %d\n" % (x, y) for x in xs)
    return s + "up 60 320\n"


def runs(shot):
    """(name, saved game or None, script, extra arguments) for each run of a language."""
    out = []
    # A first start: the title, the tutorial's pages, the empty house, the level-up and food
    # notices, the quit question.
    s = "wait 3.5\n" + shot("title") + tap((320, 568)) + "wait 1\n" + shot("tutorial-1")
    for page in range(2, 5):
        s += tap((320, 700)) + "wait 0.8\n" + shot("tutorial-%d" % page)
    s += tap((320, 700)) + "wait 1.5\n" + shot("house-empty")
    s += tap(FOOD_ICON) + "wait 0.5\n" + tap(FIRST_ROW) + "wait 0.5\n" + tap(FOOD_BUY) + "wait 0.6\n"
    s += tap(BACK) + "wait 0.3\n" + shot("notice-food")
    s += "wait 4\nback\nwait 0.5\n" + shot("quit-question")
    out.append(("first-start", None, s, ["--answer-quit", "no"]))
    # A house in progress: full, experience for a level-up, some types met, weapons A and B owned;
    # the offer's cooldown ends 20 s into the run.
    met = {"defeat%d" % t: 1 for t in range(1, 9)}
    met.update({"TYPE_B": 1, "money": 123456, "exp": 5, "diaryNum": 2, "StarCDtime": EPOCH + 3 - 280,
                "canCreateNeet": 1, "createStartTime": EPOCH - 60, "createTimeMax": 3600})
    s = "wait 3.5\n" + tap((320, 568)) + "wait 1\n" + shot("house-full")
    s += window_tour(shot, False)
    s += "wait 20\n" + shot("offer-button") + window_tour(shot, True)
    s += tap((600, 815)) + "wait 0.3\n" + shot("offer-prompt")
    s += tap((180, 568)) + "wait 1\n" + shot("stand-in-video")
    out.append(("in-progress", past_tutorial(met, neets=50), s, []))
    # The same house swept twice: NEETs of types never met fall, and the new-type notice shows
    # stacked with the diary notice and the level-up.
    s = "wait 3.5\n" + tap((320, 568)) + "wait 1\n" + sweep() + "wait 3\n" + sweep() + "wait 2\n"
    s += shot("notice-new-type")
    out.append(("new-type", past_tutorial(met, neets=50), s, []))
    # Every type met and every diary entry: the last entry and the ending; the new-type and
    # diary notices; the ad placeholders.
    done = {"defeat%d" % t: 2 for t in range(1, 41)}
    done.update({"diaryNum": 16, "zukanPage": 8, "diaryPage": 4})
    s = "wait 3.5\n" + tap((320, 568)) + "wait 1\n" + shot("house-ads")
    s += tap(BOOK_ICON) + "wait 0.5\n" + tap(DIARY_TAB) + "wait 0.5\n" + tap(LAST_DIARY_LABEL) + "wait 0.5\n"
    s += shot("diary-last") + tap(ENDING_BUTTON) + "wait 1\n" + shot("ending")
    out.append(("complete", past_tutorial(done), s, ["--ads"]))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--pelko", required=True)
    ap.add_argument("--contactsheet", required=True)
    ap.add_argument("--packs", required=True, help="the default pack's folder; others are FOLDER-LANG")
    ap.add_argument("--default-language", default="jp")
    ap.add_argument("--out", required=True)
    ap.add_argument("--languages", default=",".join(LANGUAGES))
    ap.add_argument("--columns", type=int, default=5)
    ap.add_argument("--thumbs", help="compare each screenshot with its thumbnail in THUMBS/LANG, where there is "
                    "such a folder")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    failed = []
    for lang in a.languages.split(","):
        if lang not in LANGUAGES:
            print("gallery: unknown language '%s'" % lang, file=sys.stderr)
            return 2
        pack = a.packs if lang == a.default_language else a.packs + "-" + lang
        shots = []

        def shot(name):
            path = os.path.join(a.out, lang, name + ".png")
            shots.append((name, path))
            return "screenshot %s\n" % path

        os.makedirs(os.path.join(a.out, lang), exist_ok=True)
        plan = runs(shot)
        for _, path in shots:
            if os.path.exists(path):
                os.remove(path)
        for run, save, script, extra in plan:
            with tempfile.TemporaryDirectory(prefix="pelko-gallery-") as data:
                if save is not None:
                    write_store(data, save)
                script_path = os.path.join(data, "gallery.script")
                with open(script_path, "w") as f:
                    f.write(script)
                cmd = [a.pelko, "--headless", "--assets", pack, "--data", data, "--script", script_path] + extra
                r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                if r.returncode != 0:
                    tail = r.stderr.strip().splitlines()[-3:]
                    failed.append("%s %s: exit %d %s" % (lang, run, r.returncode, " / ".join(tail)))
        missing = [n for n, p in shots if not os.path.isfile(p)]
        failed += ["%s %s: no screenshot" % (lang, n) for n in missing]
        present = [p for n, p in shots if os.path.isfile(p)]
        for old in os.listdir(a.out):
            if old.startswith("gallery-%s-" % lang) and old.endswith(".png"):
                os.remove(os.path.join(a.out, old))
        if present:
            r = subprocess.run([a.contactsheet, "--tile", str(a.columns), os.path.join(a.out, "gallery-" + lang)]
                               + present, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            if r.returncode != 0:
                failed.append("%s: the contact sheet failed: %s" % (lang, r.stderr.strip()))
            else:
                print(r.stdout.strip())
        refs = os.path.join(a.thumbs, lang) if a.thumbs else None
        if refs and os.path.isdir(refs) and present:
            r = subprocess.run([a.contactsheet, "--thumbs", refs] + present, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
            if r.returncode != 0:
                failed += ["%s: %s" % (lang, line) for line in r.stderr.strip().splitlines()]
        with open(os.path.join(a.out, lang, "index.txt"), "w") as f:
            f.write("".join("%d %s\n" % (i + 1, n) for i, (n, _) in enumerate(shots)))
    for line in failed:
        print("gallery: " + line, file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
