#!/usr/bin/python3
"""Write a synthetic catalogue holding every model of the sample N times.

Copy 1 keeps the sample's names; copy k gets " #k" appended to every model
name and ordering-code key, and every reference inside the copy (child rows,
rule rows, model criteria in rule rows, links to thermowells, transducers and
seals) is renamed to match, so each copy is a self-contained catalogue.
Lookup lists, producers and series are copied once.

With more than one copy, every sensor of the last copy also offers a mounting
length no sample sensor comes near (EXTRA_LENGTH), so that a measuring point
asking for it fits that copy's models alone: the benchmarks need points with a
single fit, which copies alike cannot give.

Usage: gen_catalogue.py --sample SAMPLE.mdb --factor N --out OUT.mdb
"""

import argparse
import os
import pathlib
import sqlite3
import sys
import time
from dataclasses import dataclass, field


@dataclass
class Kind:
    table: str                  # model table; child tables are named "<table>__..."
    name_col: str               # model name column of the model table
    key_col: str | None = None  # ordering-code key column of the model table
    # Other spellings of the model-name column used by child tables and by
    # other kinds' tables that link to this kind.
    name_aliases: tuple = ()
    # Filled from the sample: original value -> value in the copy being written.
    names: dict = field(default_factory=dict)
    keys: dict = field(default_factory=dict)

    def name_columns(self):
        return (self.name_col,) + self.name_aliases


KINDS = [
    Kind("TemperatureSensors", "TemperatureSensorModel", "TemperatureOrderingCodeKey",
         ("TemperatureModel",)),
    Kind("TemperatureThermowells", "ThermowellModel", "ThermowellModelOrderingCodeKey"),
    Kind("TemperatureTransducers", "TemperatureTransducerModel",
         "TemperatureTransducerModelOrderingCodeKey", ("TransducerModel",)),
    Kind("PressureModels", "ModelName", "OCKey", ("PressureModel",)),
    # Seals have no ordering-code key: their rule tables are keyed by model name.
    Kind("Permeators", "PermeatorModel"),
    Kind("LevelModels", "LevelModel", "LevelModelOCKey"),
    Kind("FlowModels", "FlowModel", "FlowOCKey"),
    Kind("FlowTransducers", "FlowTransducer", "FlowTransducerOC"),
]

# The last copy's own mounting length, in mm, and the tables that list it (the
# resistance thermometers' with every wiring).
EXTRA_LENGTH = 4000
EXTRA_LENGTH_TABLES = {
    "TemperatureSensors__MountingLengths": {},
    "TemperatureSensors__ThermoResistorsMountingLengths": {
        "2_wire_connection": 1, "3_wire_connection": 1, "4_wire_connection": 1},
}

# Rule tables are keyed by the ordering-code key (whatever their first column
# is called); every other child table by the model name.
RULE_SUFFIXES = ("__OrderingCodes", "__SpecTemplates")


def quote(ident):
    return '"' + ident.replace('"', '""') + '"'


def columns(db, table):
    return [r[1] for r in db.execute(f"PRAGMA table_info({quote(table)})")]


@dataclass
class Plan:
    table: str
    kind: Kind | None = None     # None: copied once
    owner_is_key: bool = False   # first column holds the key rather than the name
    refs: dict = field(default_factory=dict)   # column index -> kind it links to
    criterion_values: list = field(default_factory=list)  # "ValueN" column indexes


def plan_tables(db, tables):
    by_table = {k.table: k for k in KINDS}
    by_name_col = {}
    for k in KINDS:
        for c in k.name_columns():
            by_name_col.setdefault(c, k)

    plans = []
    for t in tables:
        cols = columns(db, t)
        p = Plan(t)
        if t in by_table:
            p.kind = by_table[t]
        elif "__" in t and t.split("__", 1)[0] in by_table:
            p.kind = by_table[t.split("__", 1)[0]]
            p.owner_is_key = t.endswith(RULE_SUFFIXES) and p.kind.key_col is not None
        elif not t.startswith("SERVICE__") and cols and cols[0] in by_name_col:
            # Per-model tables outside the kind's prefix (pictures).
            p.kind = by_name_col[cols[0]]
        if p.kind is not None and p.table != p.kind.table:
            for i, c in enumerate(cols[1:], start=1):
                if c in by_name_col:
                    p.refs[i] = by_name_col[c]
            if t.endswith(RULE_SUFFIXES):
                p.criterion_values = [i for i, c in enumerate(cols)
                                      if c.startswith("Value") and c[5:].isdigit()]
        plans.append(p)
    return plans


def load_identities(db, tables):
    for k in KINDS:
        if k.table not in tables:
            sys.exit(f"gen_catalogue: the sample has no table {k.table}")
        k.names = {r[0]: r[0] for r in db.execute(
            f"SELECT DISTINCT {quote(k.name_col)} FROM {quote(k.table)} "
            f"WHERE {quote(k.name_col)} IS NOT NULL AND {quote(k.name_col)} <> ''")}
        if k.key_col:
            k.keys = {r[0]: r[0] for r in db.execute(
                f"SELECT DISTINCT {quote(k.key_col)} FROM {quote(k.table)} "
                f"WHERE {quote(k.key_col)} IS NOT NULL AND {quote(k.key_col)} <> ''")}


def set_copy(copy_no):
    suffix = "" if copy_no == 1 else f" #{copy_no}"
    for k in KINDS:
        k.names = {o: o + suffix for o in k.names}
        k.keys = {o: o + suffix for o in k.keys}
    return suffix


def check_references(db, plans):
    """Report sample rows naming a model the sample lacks; they are copied as they are."""
    notes = []
    for p in plans:
        if p.kind is None or p.table == p.kind.table:
            continue
        cols = columns(db, p.table)
        known = p.kind.keys if p.owner_is_key else p.kind.names
        checks = [(0, known)] + [(i, k.names) for i, k in p.refs.items()]
        for i, m in checks:
            missing = [r[0] for r in db.execute(
                f"SELECT DISTINCT {quote(cols[i])} FROM {quote(p.table)}")
                if r[0] not in (None, "") and r[0] not in m]
            if missing:
                notes.append(f"{p.table}.{cols[i]}: unknown {', '.join(map(repr, missing))}")
    return notes


def copy_rows(plan, cols, rows, suffix):
    k = plan.kind
    if plan.table == k.table:
        ni = cols.index(k.name_col)
        ki = cols.index(k.key_col) if k.key_col else None
        for r in rows:
            r = list(r)
            r[ni] = k.names.get(r[ni], r[ni])
            if ki is not None:
                r[ki] = k.keys.get(r[ki], r[ki])
            yield r
        return
    all_names = {}
    if plan.criterion_values:
        for kind in KINDS:
            all_names.update(kind.names)
    for r in rows:
        r = list(r)
        # The owner is renamed even when the sample lacks its model, so every
        # copy keeps the sample's shape.
        if r[0] not in (None, ""):
            r[0] = r[0] + suffix
        for i, ref in plan.refs.items():
            r[i] = ref.names.get(r[i], r[i])
        for i in plan.criterion_values:
            r[i] = all_names.get(r[i], r[i]) if isinstance(r[i], str) else r[i]
        yield r


def extra_length_rows(cols, flags, factor):
    sensors = KINDS[0]
    for name in sorted(sensors.names):
        values = {cols[0]: f"{name} #{factor}", "MountLength": EXTRA_LENGTH, **flags}
        yield [values.get(c) for c in cols]


def write(path, schema, plans, data, factor):
    out = sqlite3.connect(path, isolation_level=None)
    out.execute("PRAGMA journal_mode=OFF")
    out.execute("PRAGMA synchronous=OFF")
    out.execute("BEGIN")
    for t, _, sql in schema:
        if t == "table":
            out.execute(sql)
    written = {}
    for p in plans:
        rows = data[p.table]
        written[p.table] = 0
        if not rows:
            continue
        insert = (f"INSERT INTO {quote(p.table)} VALUES "
                  f"({', '.join('?' * len(rows[0]))})")
        if p.kind is None:
            batch = rows
        else:
            cols = columns(out, p.table)
            batch = []
            for copy_no in range(1, factor + 1):
                batch.extend(copy_rows(p, cols, rows, set_copy(copy_no)))
            set_copy(1)
            if factor > 1 and p.table in EXTRA_LENGTH_TABLES:
                batch.extend(extra_length_rows(cols, EXTRA_LENGTH_TABLES[p.table], factor))
        out.executemany(insert, batch)
        written[p.table] = len(batch)
    # Indexes after the rows: building them once is cheaper than keeping them up.
    for t, _, sql in schema:
        if t != "table":
            out.execute(sql)
    out.execute("COMMIT")
    out.close()
    return written


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--sample", required=True, help="the built sample catalogue")
    ap.add_argument("--factor", required=True, type=int, help="copies of every model (>= 1)")
    ap.add_argument("--out", required=True, help="catalogue file to write")
    args = ap.parse_args()
    if args.factor < 1:
        ap.error("--factor must be at least 1")

    started = time.monotonic()
    if not os.path.isfile(args.sample):
        sys.exit(f"gen_catalogue: no sample catalogue at {args.sample}")
    src = sqlite3.connect(pathlib.Path(args.sample).resolve().as_uri() + "?mode=ro", uri=True)
    schema = src.execute(
        "SELECT type, name, sql FROM sqlite_master "
        "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' ORDER BY rowid").fetchall()
    tables = [n for t, n, _ in schema if t == "table"]
    load_identities(src, set(tables))
    plans = plan_tables(src, tables)
    notes = check_references(src, plans)
    data = {p.table: src.execute(f"SELECT * FROM {quote(p.table)}").fetchall() for p in plans}
    src.close()

    # A half-written file must never be taken for the catalogue.
    tmp = args.out + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    try:
        written = write(tmp, schema, plans, data, args.factor)
    except BaseException:
        if os.path.exists(tmp):
            os.remove(tmp)
        raise
    os.replace(tmp, args.out)

    for n in notes:
        print(f"gen_catalogue: note: {n}", file=sys.stderr)
    models = sum(written[k.table] for k in KINDS)
    print(f"gen_catalogue: {args.out}: x{args.factor}, {models} models, "
          f"{sum(written.values())} rows in {len(tables)} tables, "
          f"{time.monotonic() - started:.2f} s")


if __name__ == "__main__":
    main()
