"""The grid file: parameters x values x seeds, and the cells it makes."""
import itertools
import json
import os


class GridError(Exception):
    pass


def _load_text(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if path.endswith((".yaml", ".yml")):
        try:
            import yaml
        except ImportError as e:
            raise GridError("reading YAML needs python3-yaml") from e
        try:
            return yaml.safe_load(text)
        except yaml.YAMLError as e:
            raise GridError(f"{path}: not valid YAML ({str(e).splitlines()[0]})") from e
    try:
        return json.loads(text)
    except json.JSONDecodeError as e:
        raise GridError(f"{path}: not valid JSON ({e})") from e


def _seeds(value):
    if isinstance(value, bool):
        raise GridError("seeds: a count, a list of seeds or {first, count}")
    if isinstance(value, int):
        if value < 1:
            raise GridError("seeds: the count must be 1 or more")
        return list(range(1, value + 1))
    if isinstance(value, list) and value and all(isinstance(s, int) and not isinstance(s, bool) and s >= 0
                                                 for s in value):
        if len(set(value)) != len(value):
            raise GridError("seeds: a seed is listed twice")
        return list(value)
    if isinstance(value, dict) and set(value) == {"first", "count"}:
        first, count = value["first"], value["count"]
        if isinstance(first, int) and isinstance(count, int) and first >= 0 and count >= 1:
            return list(range(first, first + count))
    raise GridError("seeds: a count, a list of seeds or {first, count}")


class Grid:
    """Cells are every combination of the parameters' values, in the file's order.

    A parameter is a table cell ("weaponCost.1.2") with numbers as values, or "tables" with
    tables files as values ("shipped" for none), relative to the grid file."""

    def __init__(self, path):
        doc = _load_text(path)
        if not isinstance(doc, dict):
            raise GridError(f"{path}: the grid must be a mapping")
        known = {"days", "seeds", "parameters", "options", "tables"}
        for k in doc:
            if k not in known:
                raise GridError(f"unknown grid key {k} (days, seeds, parameters, options, tables)")
        base = os.path.dirname(os.path.abspath(path))
        days = doc.get("days")
        if not isinstance(days, int) or isinstance(days, bool) or not 1 <= days <= 3650:
            raise GridError("days: a whole number from 1 to 3650")
        self.days = days
        self.seeds = _seeds(doc.get("seeds", 1))
        options = doc.get("options", [])
        if not isinstance(options, list) or not all(isinstance(o, str) for o in options):
            raise GridError("options: a list of pelko-sim options")
        for o in options:
            if o in ("--days", "--seed", "--runs", "--out", "--jobs", "--tables", "--csv-only", "--check"):
                raise GridError(f"options: {o} is the sweep's to set")
        self.options = options
        self.base_tables = []
        if doc.get("tables") is not None:
            self.base_tables = [self._file(base, doc["tables"], "tables")]
        params = doc.get("parameters", {})
        if not isinstance(params, dict):
            raise GridError("parameters: a mapping of parameter to a list of values")
        self.parameters = []
        for name, values in params.items():
            if not isinstance(values, list) or not values:
                raise GridError(f"parameters: {name} wants a list of values")
            if name == "tables":
                values = [None if v in (None, "shipped") else self._file(base, v, "tables") for v in values]
            else:
                for v in values:
                    if isinstance(v, bool) or not isinstance(v, (int, float)):
                        raise GridError(f"parameters: {name}: {v!r} is not a number")
            if len(set(map(str, values))) != len(values):
                raise GridError(f"parameters: {name} lists a value twice")
            self.parameters.append((name, values))

    @staticmethod
    def _file(base, value, what):
        if not isinstance(value, str):
            raise GridError(f"{what}: {value!r} is not a file name")
        p = value if os.path.isabs(value) else os.path.join(base, value)
        if not os.path.isfile(p):
            raise GridError(f"{what}: no file {p}")
        return p

    def cells(self):
        """(cell id, {parameter: value}) for every cell."""
        names = [n for n, _ in self.parameters]
        combos = itertools.product(*[v for _, v in self.parameters]) if names else [()]
        return [(f"c{i:03d}", dict(zip(names, combo))) for i, combo in enumerate(combos)]

    def describe(self):
        """What must match for a sweep to be resumed in the same folder."""
        return {
            "days": self.days,
            "seeds": self.seeds,
            "options": self.options,
            "tables": self.base_tables,
            "parameters": [[n, v] for n, v in self.parameters],
        }


def label(value):
    if value is None:
        return "shipped"
    if isinstance(value, str):
        return os.path.basename(value)
    return f"{value:g}" if isinstance(value, float) else str(value)
