#!/usr/bin/env bash
# Times lanchou-batch end to end on one core over generated payroll CSVs of
# two sizes and prints rows per second and peak resident memory for each, so
# that memory growth with the input's length shows at a glance. Rows per
# second are given by wall-clock time and by CPU time (user + system): on a
# shared machine the wall clock also counts time spent waiting for the core.
#
#   bench/batch-throughput.sh [path/to/lanchou-batch] [rows] [csv|xlsx|xls] [options]
#
# The third argument picks the output kind (default csv); the fourth is given
# to the tool as it stands, e.g. "--sheets table" for the .xlsx table alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=${1:-$here/../build/cli/lanchou-batch}
rows=${2:-1000000}
kind=${3:-csv}
extra=${4:-}
[ -x "$tool" ] || { echo "no lanchou-batch at $tool (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {
    local n=$1 csv="$work/in-$1.csv"
    python3 "$here/make-payroll-csv.py" "$n" "$csv"
    # Warm the page cache so that the disk is not what is measured.
    cat "$csv" >/dev/null
    local log="$work/time-$n.log" status=0
    LC_ALL=C /usr/bin/time -v taskset -c 0 "$tool" "$csv" $extra -o "$work/out-$n.$kind" 2>"$log" ||
        status=$?
    if [ "$status" -ne 0 ]; then
        cat "$log" >&2
        echo "lanchou-batch failed with status $status" >&2
        exit 1
    fi
    local wall user sys rss out
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$log")
    user=$(sed -n 's/.*User time (seconds): //p' "$log")
    sys=$(sed -n 's/.*System time (seconds): //p' "$log")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")
    # The tool's own summary counts the rows it wrote.
    out=$(sed -n 's/.*: \([0-9]*\) [a-z]* computed, \([0-9]*\) refused.*/\1 \2/p' "$log" |
        awk '{print $1 + $2}')
    python3 - "$n" "$wall" "$user" "$sys" "$rss" "$out" "$(stat -c %s "$csv")" "$kind" <<'PY'
import sys
n, wall, user, sys_, rss, out, size = sys.argv[1:8]
n, rss, out, size = int(n), int(rss), int(out), int(size)
secs = 0.0
for part in wall.split(":"):
    secs = secs * 60 + float(part)
cpu = float(user) + float(sys_)
assert out == n, f"{out} rows written for {n} read"
print(f"{n:>9} rows {size / 1e6:6.1f} MB -> {sys.argv[8]:4} | wall {secs:5.2f} s {n / secs:11,.0f} rows/s | "
      f"cpu {cpu:5.2f} s {n / cpu:11,.0f} rows/s | peak RSS {rss / 1024:5.1f} MiB")
PY
}

measure $((rows / 10))
measure "$rows"
