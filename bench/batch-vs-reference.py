#!/usr/bin/env python3
"""lanchou-batch against the straightforward model in reference_batch.py, in
the same run: both read the same CSV and write CSV, pinned to core 0, taking
turns so that load from other work on the machine falls on both alike.
Prints the median wall clock and CPU time (user + sys) of each, how many
times faster the tool is, and checks that both wrote the same bytes.

usage: bench/batch-vs-reference.py RUNS INPUT.csv [path/to/lanchou-batch]
  e.g. python3 bench/make-payroll-csv.py 60000 /tmp/b60k.csv
       bench/batch-vs-reference.py 7 /tmp/b60k.csv build/cli/lanchou-batch
"""
import filecmp
import os
import statistics
import sys
import tempfile

from pinned_run import run

HERE = os.path.dirname(os.path.abspath(__file__))



def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    runs, source = int(sys.argv[1]), sys.argv[2]
    tool = sys.argv[3] if len(sys.argv) > 3 else os.path.join(HERE, "..", "build", "cli",
                                                              "lanchou-batch")
    with tempfile.TemporaryDirectory() as folder:
        ours, model = os.path.join(folder, "tool.csv"), os.path.join(folder, "model.csv")
        commands = {
            "lanchou-batch": [os.path.abspath(tool), source, "-o", ours],
            "reference": [sys.executable, os.path.join(HERE, "reference_batch.py"), source, model],
        }
        times = {name: ([], []) for name in commands}
        for _ in range(runs):
            for name, argv in commands.items():
                wall, cpu = run(argv)
                times[name][0].append(wall)
                times[name][1].append(cpu)
        same = filecmp.cmp(ours, model, shallow=False)
    median = {name: [statistics.median(x) for x in t] for name, t in times.items()}
    for name, (wall, cpu) in median.items():
        print(f"{name:>13}: wall {wall * 1000:8.1f} ms, cpu {cpu * 1000:8.1f} ms")
    print(f"lanchou-batch is {median['reference'][0] / median['lanchou-batch'][0]:.1f}x the "
          f"reference by wall clock, {median['reference'][1] / median['lanchou-batch'][1]:.1f}x "
          f"by CPU time; outputs {'identical' if same else 'DIFFER'}")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
