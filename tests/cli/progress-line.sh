#!/usr/bin/env bash
# The progress line: on a terminal once a run has taken about a second, never
# when standard error is a file or with --quiet. The input pauses for 1.5 s
# after its first rows, so the run is long enough on any machine.
#   progress-line.sh path/to/lanchou-batch
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_RUNTIME_DIR="$work" LC_ALL=C
command -v script >/dev/null || { echo "needs script (package bsdutils)"; exit 1; }
# Rows of about 50 bytes: the first 2,000 fill more than the tool's 64 KiB
# look-ahead, so it is computing (not still looking) when the pause comes.
pad=$(printf '%040d' 0)
{
    echo "BasicSalary,Bonus,Note"
    for i in $(seq 1 20000); do echo "$i,1,$pad"; done
} >"$work/in.csv"
slow="(head -2000 '$work/in.csv'; sleep 1.5; tail -n +2001 '$work/in.csv')"

# script gives the tool a terminal; its output is what the terminal showed.
shown=$(script -qfec "$slow | '$tool' -o '$work/a.csv'" /dev/null | tr '\r' '\n')
grep -q "^.\[K4096 rows, [0-9]* rows/s$" <<<"$shown" ||
    { echo "no progress line on a terminal:"; echo "$shown"; exit 1; }

quiet=$(script -qfec "$slow | '$tool' --quiet -o '$work/b.csv'" /dev/null | tr '\r' '\n')
! grep -q "rows/s" <<<"$quiet" || { echo "progress despite --quiet:"; echo "$quiet"; exit 1; }

eval "$slow" | "$tool" -o "$work/c.csv" 2>"$work/err"
! grep -q "rows/s" "$work/err" || { echo "progress on a file:"; cat "$work/err"; exit 1; }
grep -q "20000 employees computed" "$work/err" || { cat "$work/err"; exit 1; }
echo ok
