#!/usr/bin/env bash
# Times lanchou-batch --tax 2019 end to end to CSV on one core over a year of
# payroll (EMPLOYEES × 12 months, in month order) and prints rows per second
# by wall-clock and by CPU time (user + system) and the peak resident memory;
# then the same input with --tax window, the window's rule, for comparison.
#
#   bench/tax-throughput.sh [path/to/lanchou-batch] [employees]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=${1:-$here/../build/cli/lanchou-batch}
employees=${2:-100000}
[ -x "$tool" ] || { echo "no lanchou-batch at $tool (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
csv="$work/year.csv"
python3 "$here/make-tax-csv.py" "$employees" "$csv"
cat "$csv" >/dev/null  # the page cache, not the disk

measure() {
    local rule=$1 log="$work/time-$1.log" status=0
    LC_ALL=C /usr/bin/time -v taskset -c 0 "$tool" --tax "$rule" "$csv" -o "$work/out-$rule.csv" \
        2>"$log" || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 30 "$log" >&2
        echo "lanchou-batch --tax $rule failed with status $status" >&2
        exit 1
    fi
    local wall user sys rss out
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$log")
    user=$(sed -n 's/.*User time (seconds): //p' "$log")
    sys=$(sed -n 's/.*System time (seconds): //p' "$log")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")
    out=$(sed -n 's/.*: \([0-9]*\) [a-z]* computed, \([0-9]*\) refused.*/\1 \2/p' "$log" |
        awk '{print $1 + $2}')
    python3 - "$rule" "$wall" "$user" "$sys" "$rss" "$out" "$(stat -c %s "$csv")" <<'PY'
import sys
rule, wall, user, sys_, rss, out, size = sys.argv[1:8]
rss, out, size = int(rss), int(out), int(size)
secs = 0.0
for part in wall.split(":"):
    secs = secs * 60 + float(part)
cpu = float(user) + float(sys_)
print(f"--tax {rule:6} {out:>9} rows {size / 1e6:6.1f} MB | wall {secs:6.2f} s {out / secs:11,.0f} rows/s"
      f" | cpu {cpu:6.2f} s {out / cpu:11,.0f} rows/s | peak RSS {rss / 1024:6.1f} MiB")
PY
}

measure 2019
measure window
