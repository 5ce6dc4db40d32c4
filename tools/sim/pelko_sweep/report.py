"""report.html of a sweep: per parameter the outcomes over its values, and a table of the cells."""
import csv
import html
import math
import os
import shutil
import subprocess

from .grid import label
from .runner import cell_csv
from .tasks import write_atomically

# (key, what it says, unit)
OUTCOMES = [
    ("level25", "days to level 25", "day"),
    ("level50", "days to level 50", "day"),
    ("level99", "days to level 99", "day"),
    ("types40", "days to all 40 types", "day"),
    ("ending", "days to the ending", "day"),
    ("money7", "money at the end of day 7", "money"),
    ("money30", "money at the end of day 30", "money"),
]
NOT_REACHED = math.inf


def run_outcomes(rows, days):
    """Outcomes of one run from its end-of-day rows; inf: not reached; None: beyond the run."""
    ends = sorted((r for r in rows if r["visit"] == "0"), key=lambda r: int(r["day"]))

    def first(pred):
        for r in ends:
            if pred(r):
                return int(r["day"])
        return NOT_REACHED

    def money(day):
        if days < day:
            return None
        return next((int(r["money"]) for r in ends if int(r["day"]) == day), None)

    return {
        "level25": first(lambda r: int(r["level"]) >= 25),
        "level50": first(lambda r: int(r["level"]) >= 50),
        "level99": first(lambda r: int(r["level"]) >= 99),
        "types40": first(lambda r: int(r["types_met"]) >= 40),
        "ending": first(lambda r: int(r["diary"]) >= 16),
        "money7": money(7),
        "money30": money(30),
    }


def read_cell(out, cell, days):
    runs = {}
    with open(cell_csv(out, cell), encoding="utf-8", newline="") as f:
        for r in csv.DictReader(f):
            runs.setdefault(r["run"], []).append(r)
    return [run_outcomes(rows, days) for _, rows in sorted(runs.items(), key=lambda kv: int(kv[0]))]


def quantile(values, q):
    """The q-quantile by the nearest rank of the sorted values (inf sorts last)."""
    v = sorted(values)
    return v[min(len(v) - 1, max(0, math.ceil(q * len(v)) - 1))]


def summary(values):
    """(10 %, median, 90 %, reached, of) over the values that the runs had at all."""
    vals = [v for v in values if v is not None]
    if not vals:
        return None
    reached = sum(1 for v in vals if v != NOT_REACHED)
    return quantile(vals, 0.1), quantile(vals, 0.5), quantile(vals, 0.9), reached, len(vals)


def fmt(v):
    if v is None:
        return "—"
    if v == NOT_REACHED:
        return "not reached"
    return f"{v:g}"


def _gp(v):
    return "?" if v is None or v == NOT_REACHED else f"{v:g}"


def write(grid, out, complete, cell_count):
    by_cell = {cell: read_cell(out, cell, grid.days) for cell, _ in complete}
    plots = []
    have_gnuplot = shutil.which("gnuplot") is not None
    for name, values in grid.parameters:
        rows = []
        for i, v in enumerate(values):
            pool = [o for cell, vals in complete if vals[name] == v for o in by_cell[cell]]
            rows.append((i, label(v), {k: summary([o[k] for o in pool]) for k, _, _ in OUTCOMES}, len(pool)))
        safe = "".join(c if c.isalnum() else "_" for c in name)
        dat = os.path.join(out, f"param-{safe}.dat")
        lines = ["# index label " + " ".join(f"{k}_p10 {k}_med {k}_p90" for k, _, _ in OUTCOMES)]
        for i, lab, s, _ in rows:
            cols = []
            for k, _, _ in OUTCOMES:
                cols += [_gp(s[k][0]), _gp(s[k][1]), _gp(s[k][2])] if s[k] else ["?", "?", "?"]
            lines.append(f"{i} \"{lab}\" " + " ".join(cols))
        write_atomically(dat, "\n".join(lines) + "\n")
        png = f"param-{safe}.png"
        if have_gnuplot:
            g = [f"set terminal pngcairo size 1400,700 noenhanced", f"set output '{os.path.join(out, png)}'",
                 "set datafile missing '?'", "set grid", "set multiplot layout 2,4 title "
                 f"'{name}: median and 10-90 % band over the runs (a gap: not reached by that quantile)'",
                 f"set xrange [-0.5:{len(values) - 0.5}]", "set xlabel '" + name + "'", "set key off",
                 "set xtics (" + ", ".join(f"'{lab}' {i}" for i, lab, _, _ in rows) + ")"]
            for c, (k, title, _) in enumerate(OUTCOMES):
                col = 3 + 3 * c
                g.append(f"set title '{title}'")
                finite = [x for _, _, s, _ in rows if s[k] for x in s[k][:3] if x != NOT_REACHED]
                if finite:
                    g.append(f"set yrange [*:*]\nplot '{dat}' using 1:{col + 1}:{col}:{col + 2} with yerrorlines lw 2 pt 7")
                else:
                    # gnuplot refuses a plot with no point: an empty panel that says why.
                    what = "not reached in any run" if k not in ("money7", "money30") else "beyond the runs' days"
                    g.append(f"set label 1 '{what}' at graph 0.5, graph 0.5 center\nset yrange [0:1]\n"
                             "plot 0 with lines lc rgb '#ffffff'\nunset label 1")
            g.append("unset multiplot")
            gp = os.path.join(out, f"param-{safe}.gp")
            write_atomically(gp, "\n".join(g) + "\n")
            r = subprocess.run(["gnuplot", gp], capture_output=True, text=True, check=False)
            if r.returncode == 0:
                plots.append((name, png, rows))
            else:
                plots.append((name, None, rows))
        else:
            plots.append((name, None, rows))

    h = ["<!doctype html><html><head><meta charset=\"utf-8\"><title>pelko-sweep report</title>",
         "<style>td,th{padding:2px 6px} td{text-align:right}</style></head><body>",
         "<h1>Balance sweep</h1>",
         f"<p>{len(complete)} of {cell_count} cells complete; {len(grid.seeds)} seeds each "
         f"({grid.seeds[0]}…{grid.seeds[-1]}), {grid.days} days a run"
         + (f", pelko-sim options {html.escape(' '.join(grid.options))}" if grid.options else "")
         + (f", under the tables {html.escape(', '.join(map(os.path.basename, grid.base_tables)))}"
            if grid.base_tables else "") + ".</p>"]
    if not have_gnuplot:
        h.append("<p>gnuplot is not installed: no plots were made.</p>")
    for name, png, rows in plots:
        h.append(f"<h2>{html.escape(name)}</h2>")
        if png:
            h.append(f"<p><img src=\"{png}\" alt=\"{html.escape(name)}\"></p>")
        h.append("<table border=\"1\"><tr><th>value</th><th>runs</th>"
                 + "".join(f"<th>{t}<br>median (10–90 %)</th>" for _, t, _ in OUTCOMES) + "</tr>")
        for _, lab, s, n in rows:
            h.append(f"<tr><td>{html.escape(lab)}</td><td>{n}</td>" + "".join(_cell(s[k]) for k, _, _ in OUTCOMES)
                     + "</tr>")
        h.append("</table>")
    h.append("<h2>Cells</h2><table border=\"1\"><tr><th>cell</th>"
             + "".join(f"<th>{html.escape(n)}</th>" for n, _ in grid.parameters) + "<th>runs</th>"
             + "".join(f"<th>{t}</th>" for _, t, _ in OUTCOMES) + "</tr>")
    for cell, vals in complete:
        outs = by_cell[cell]
        h.append(f"<tr><td><a href=\"cells/{cell}.csv\">{cell}</a></td>"
                 + "".join(f"<td>{html.escape(label(vals[n]))}</td>" for n, _ in grid.parameters)
                 + f"<td>{len(outs)}</td>"
                 + "".join(_cell(summary([o[k] for o in outs])) for k, _, _ in OUTCOMES) + "</tr>")
    h.append("</table><p>Each cell's rows: cells/&lt;cell&gt;.csv (as pelko-sim's report.csv, one run per "
             "seed); \"not reached\": the quantile's runs never got there within the days.</p></body></html>")
    write_atomically(os.path.join(out, "report.html"), "\n".join(h) + "\n")


def _cell(s):
    if s is None:
        return "<td>—</td>"
    p10, med, p90, reached, n = s
    extra = f" [{reached}/{n} reached]" if reached < n else ""
    return f"<td>{fmt(med)} ({fmt(p10)}–{fmt(p90)}){extra}</td>"
