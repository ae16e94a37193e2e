#!/usr/bin/python3
"""Column ends found by tarvel's suggestion against pandas' read_fwf(colspecs="infer").

Runs every layout of tests/fixtures/layouts/layouts.txt through both and prints, layout by
layout and in total, whether each divides every line right: the same initial depth, end depth
and volumes on every line as a division at ends that the table gives for the layout. A line's
volumes count as right when the volume that Calculate adds (the cut volume, or the fill volume
where there is no cut) and the other one are the same; with one volume column the total is the
same either way. Layouts without any right pair of ends ("none" in the table) are shown apart:
tarvel must refuse them, naming the lines in the way.

Not a test: it needs pandas (Debian's python3-pandas) and a built tarvel.

    /usr/bin/python3 bench/suggest_vs_pandas.py [--tarvel PATH]
"""

import argparse
import csv
import io
import os
import subprocess
import sys

import pandas as pd

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LAYOUTS = os.path.join(ROOT, "tests", "fixtures", "layouts")


def find_tarvel(given):
    candidates = [given] if given else [os.path.join(ROOT, b, "bin", "tarvel") for b in ("build-bench", "build", "build-test")]
    for path in candidates:
        if path and os.access(path, os.X_OK):
            return path
    sys.exit("suggest_vs_pandas: no tarvel binary found; build it (make run or make bench) or give --tarvel")


def read_table():
    rows = []
    with open(os.path.join(LAYOUTS, "layouts.txt"), encoding="utf-8") as table:
        for line in table:
            if not line.strip() or line.startswith("#"):
                continue
            name, end1, end2, what = line.split(None, 3)
            rows.append((name, end1, end2, what.strip()))
    return rows


def divided_lines(text):
    """The lines that Fill Grid makes an interval of: followed by CR LF, not only blanks."""
    parts = text.split("\r\n")[:-1]
    return [line for line in parts if line.strip(" ")]


def number(text):
    text = text.strip()
    if not text:
        return None
    try:
        return float(text)
    except ValueError:
        return text  # compared as it stands


def interval(initial, end, cut, fill):
    """A line as Calculate sees it: the depths, the volume it adds and the other one."""
    cut, fill = number(cut), number(fill)
    counted, other = (cut, fill) if cut is not None else (fill, None)
    return (number(initial), number(end), counted, other)


def divide(line, end1, end2):
    """Fill Grid's division of one line at two column ends."""
    c1 = line[:end1].strip(" ")
    words = c1.split(" ")
    initial, end = (words[0], words[-1]) if c1 else ("", "")
    cut = line[end1:end2].strip(" ")
    fill = line[end2:].strip(" ") if len(line) > end2 else ""
    return interval(initial, end, cut, fill)


def tarvel_intervals(tarvel, path):
    """The intervals of `tarvel --ends auto`, or the reason it refused."""
    run = subprocess.run([tarvel, "--ends", "auto", "--intervals", "-", path], capture_output=True, text=True)
    if run.returncode != 0:
        return None, run.stderr.strip().split(": ", 1)[-1]
    rows = list(csv.reader(io.StringIO(run.stdout)))[1:-1]  # no header, no closing record
    return [interval(*row) for row in rows], None


def pandas_intervals(text):
    """read_fwf with the columns it infers from the gaps; its columns taken as depth, ">", depth, volumes."""
    frame = pd.read_fwf(io.StringIO("\n".join(divided_lines(text)) + "\n"), colspecs="infer", header=None,
                        dtype=str, keep_default_na=False)
    cells = [[str(c).strip() for c in row] for row in frame.itertuples(index=False)]
    # The depth field may come as one column or as several; the volume columns follow the
    # rightmost column that any line's end depth stands in.
    depth_end = 0
    depths = []
    for row in cells:
        at = next((k for k, c in enumerate(row) if ">" in c), None)
        if at is None:
            depths.append(None)
            continue
        last = at if not row[at].endswith(">") else min(at + 1, len(row) - 1)
        depth_end = max(depth_end, last)
        field = " ".join(row[: last + 1]).split()
        depths.append((field[0], field[-1]) if field else ("", ""))
    result = []
    for row, depth in zip(cells, depths):
        if depth is None:
            result.append(None)
            continue
        volumes = row[depth_end + 1:]
        cut = volumes[0] if len(volumes) > 0 else ""
        fill = " ".join(v for v in volumes[1:] if v)  # anything further lands in the fill column
        result.append(interval(depth[0], depth[1], cut, fill))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tarvel")
    tarvel = find_tarvel(parser.parse_args().tarvel)

    right = {"tarvel": 0, "pandas": 0}
    dividable = 0
    print("%-26s %-10s %-10s %s" % ("layout", "tarvel", "pandas", "what it shows"))
    refusals = []
    for name, end1, end2, what in read_table():
        path = os.path.join(LAYOUTS, name)
        with open(path, encoding="utf-8", newline="") as report:
            text = report.read()
        lines = divided_lines(text)
        got, refusal = tarvel_intervals(tarvel, path)
        pandas = pandas_intervals(text)
        if end1 == "none":
            refusals.append((name, refusal, what))
            continue
        dividable += 1
        e1, e2 = int(end1.split("-")[0]), int(end2.split("-")[0])
        expected = [divide(line, e1, e2) for line in lines]
        verdicts = []
        for tool, intervals in (("tarvel", got), ("pandas", pandas)):
            ok = intervals == expected
            right[tool] += ok
            wrong = 0 if intervals is None else sum(a != b for a, b in zip(intervals, expected))
            verdicts.append("right" if ok else ("refused" if intervals is None else "%d wrong" % max(wrong, 1)))
        print("%-26s %-10s %-10s %s" % (name, verdicts[0], verdicts[1], what))

    print("\nLayouts divided right, of %d: tarvel %d, pandas read_fwf(colspecs=\"infer\") %d"
          % (dividable, right["tarvel"], right["pandas"]))
    print("\nLayouts that no pair of column ends divides (pandas divides them all the same, without a word):")
    for name, refusal, what in refusals:
        print("  %-24s tarvel: %s" % (name, refusal or "gave ends (wrong)"))


if __name__ == "__main__":
    main()
