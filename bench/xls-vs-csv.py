#!/usr/bin/env python3
"""lanchou-batch writing the same input as CSV and as .xls: median wall clock
and CPU time (user + sys) of RUNS runs on core 0, the formats interleaved so
that load from other work on the machine falls on both alike.

usage: bench/xls-vs-csv.py RUNS INPUT.csv NAME=BINARY ...
  e.g. python3 bench/make-payroll-csv.py 60000 /tmp/b60k.csv
       bench/xls-vs-csv.py 21 /tmp/b60k.csv new=build/cli/lanchou-batch
"""
import os
import statistics
import sys
import tempfile

from pinned_run import run



def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    runs, source = int(sys.argv[1]), sys.argv[2]
    binaries = [arg.split("=", 1) for arg in sys.argv[3:]]
    with tempfile.TemporaryDirectory(dir=os.path.dirname(os.path.abspath(source))) as folder:
        times = {}
        for _ in range(runs):
            for name, binary in binaries:
                for fmt in ("csv", "xls"):
                    output = os.path.join(folder, f"{name}.{fmt}")
                    wall, cpu = run([binary, source, "-o", output])
                    times.setdefault((name, fmt), ([], []))
                    times[(name, fmt)][0].append(wall)
                    times[(name, fmt)][1].append(cpu)
    for name, _ in binaries:
        median = {fmt: [statistics.median(x) * 1000 for x in times[(name, fmt)]]
                  for fmt in ("csv", "xls")}
        for fmt in ("csv", "xls"):
            print(f"{name} {fmt}: wall {median[fmt][0]:6.1f} ms, cpu {median[fmt][1]:6.1f} ms")
        print(f"{name} xls speed as a share of csv: wall "
              f"{median['csv'][0] / median['xls'][0]:.0%}, cpu {median['csv'][1] / median['xls'][1]:.0%}")


if __name__ == "__main__":
    main()
