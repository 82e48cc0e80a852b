#!/usr/bin/env bash
# Measures the start-up sequence on an X display:
#   - process start until the splash is painted, with the steps on the way
#     (entering main, the application object made, the splash loaded);
#   - the splash tick until the payroll window is shown and painted;
#   - the longest stall of the user-interface thread around the tick, which
#     is where the web view is made and started, and when it ended;
#   - when the notice page was started and finished loading;
#   - the longest stall behind the splash (loading and starting the web
#     engine plug-in), which only matters if it reached the tick.
# startup_probe runs the same set-up as main.cpp with timestamps (see
# bench/StartupProbe.cpp); "launch" is the moment this script starts it.
# It is started RUNS times; each run prints one line, then the medians and
# the worst values are given. On a shared machine, run it with raised
# priority (nice -n -15) to come closer to an idle desktop.
#
# Usage: bench/measure_startup.sh [build folder] [display]
#   build folder  default: build (holds bench/startup_probe)
#   display       an X display; an Xvfb is started on it when none answers
#                 (default: :94)
# Environment: RUNS (default 5).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
display=${2:-:94}
runs=${RUNS:-5}

for tool in xwininfo Xvfb; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
[[ -x $build/bench/startup_probe ]] || { echo "no program at $build/bench/startup_probe" >&2; exit 1; }

xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    return 0
}
trap cleanup EXIT

export DISPLAY=$display
if ! xwininfo -root >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
fi
unset QT_QPA_PLATFORM

now_ns() { date +%s%N; }

median() { sort -n | awk '{a[NR]=$1} END {if (NR) print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
worst() { sort -n | tail -1; }

echo "== startup_probe (ms)"
keys=(launch_to_main_ms launch_to_application_made_ms launch_to_splash_shown_ms
      launch_to_splash_painted_ms launch_to_tick_ms tick_to_payroll_shown_ms
      tick_to_payroll_painted_ms tick_to_notice_shown_ms tick_to_page_started_ms
      tick_to_page_loaded_ms longest_ui_stall_ms stall_ended_after_tick_ms
      longest_splash_stall_ms)
results=$(mktemp)
for run in $(seq "$runs"); do
    LANCHOU_PROBE_LAUNCH_NS=$(now_ns) "$build/bench/startup_probe" 2>/dev/null > "$results.$run"
    line="run $run:"
    for k in "${keys[@]}"; do line+=" $k=$(awk -v k="$k" '$1 == k {print $2}' "$results.$run")"; done
    echo "$line"
    cat "$results.$run" >> "$results"
    sleep 0.5
done

echo "== summary over $runs runs: median / worst"
for k in "${keys[@]}"; do
    values=$(awk -v k="$k" '$1 == k {print $2}' "$results")
    printf '%-34s %8s %8s\n' "$k" "$(echo "$values" | median)" "$(echo "$values" | worst)"
done
rm -f "$results" "$results".*
