"""The command line's pipeline in pandas, which the benchmark times beside `tarvel --volumes`.

    python3 pandas_volumes.py REPORT END1 END2 OUT.csv

Reads the fixed-width report at the two column ends, takes each interval's cut volume or, where
it has none, its fill volume, accumulates them down to every depth boundary and writes the
boundaries with their totals as CSV: the steps of `tarvel --ends END1,END2 --volumes OUT.csv`.
"""
import sys

import pandas as pd


def main():
    report, end1, end2, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    frame = pd.read_fwf(report, colspecs=[(0, end1), (end1, end2), (end2, None)],
                        names=["depths", "cut", "fill"], header=None, dtype=str)
    frame = frame[frame["depths"].str.contains(">", regex=False, na=False)]
    depths = frame["depths"].str.split(">", n=1, expand=True)
    volume = pd.to_numeric(frame["cut"]).fillna(pd.to_numeric(frame["fill"])).fillna(0)
    boundaries = pd.concat([depths[0].str.strip(), depths[1].str.strip().tail(1)], ignore_index=True)
    totals = pd.concat([pd.Series([0.0]), volume.cumsum()], ignore_index=True)
    pd.DataFrame({"Depth": boundaries, "Volume": totals}).to_csv(out, index=False, float_format="%.1f")


if __name__ == "__main__":
    main()
