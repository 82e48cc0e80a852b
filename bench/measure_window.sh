#!/usr/bin/env bash
# Measures the payroll window on an X display:
#   - time from process start until the payroll window is on screen,
#   - resident memory of the process with the window open,
#   - CPU used over idle seconds while its status-bar clock runs.
# Two programs are measured: payroll_window_probe, which opens the payroll
# window alone (the window's own figures), and the whole program lanchou,
# whose splash holds the payroll window back by design for 2700 ms and whose
# start-up windows bring in the web engine.
# The probe also reports when it first drew the window, by its own clock,
# and the processor time it had used by then; it is not polled meanwhile.
# Each program is started RUNS times; each run prints one line, then the
# medians of the start-up times are given. Idle CPU is read in the first run.
#
# Usage: bench/measure_window.sh [build folder] [display]
#   build folder  default: build (holds app/lanchou and bench/payroll_window_probe)
#   display       an X display; an Xvfb is started on it when none answers
#                 (default: :93)
# Environment: RUNS (default 5), IDLE_SECONDS (default 30), SETTLE_SECONDS
# (default 3: pause between the window showing and the memory reading).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
display=${2:-:93}
runs=${RUNS:-5}
idle=${IDLE_SECONDS:-30}
settle=${SETTLE_SECONDS:-3}

for tool in xwininfo Xvfb; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
for program in "$build/app/lanchou" "$build/bench/payroll_window_probe"; do
    [[ -x $program ]] || { echo "no program at $program" >&2; exit 1; }
done

xvfb_pid=
program_pid=
cleanup() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    return 0
}
trap cleanup EXIT

export DISPLAY=$display
if ! xwininfo -root >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
fi

# The payroll window is the 614x712 top-level window titled "Form1" (9210 x
# 10680 twips at 96 dpi); the splash has the same title but another size.
payroll_window() { xwininfo -root -tree 2>/dev/null | grep -m1 -E '"Form1".* 614x712\+' | awk '{print $1}' || true; }
any_window() { xwininfo -root -tree 2>/dev/null | grep -m1 -E '"Form1"' | awk '{print $1}' || true; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
children_ticks() {  # helper processes (the web engine's), summed
    local sum=0 pid
    for pid in $(pgrep -P "$1" 2>/dev/null); do sum=$((sum + $(cpu_ticks "$pid") )); done
    echo "$sum"
}
children_rss_kb() {
    local sum=0 pid
    for pid in $(pgrep -P "$1" 2>/dev/null); do
        sum=$((sum + $(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")))
    done
    echo "$sum"
}
hz=$(getconf CLK_TCK)

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

measure() {
    local name=$1
    shift
    local first_times=() payroll_times=() painted_times=() cpu_times=() painted cpu run workdir start first_ms payroll_ms id w deadline
    local rss_kb helpers_kb line t0 t1 c0 c1
    for run in $(seq "$runs"); do
        workdir=$(mktemp -d)
        start=$(now_ms)
        # @START@ in the command stands for the start time in ms.
        (cd "$workdir" && exec "${@//@START@/$start}" >"$workdir/out" 2>"$workdir/err") &
        program_pid=$!

        first_ms= payroll_ms= id=
        deadline=$((start + 20000))
        # A program that reports its first frame is left alone until then:
        # asking the X server in a tight loop would take processor time from it.
        if [[ " $* " == *" @START@ "* ]]; then
            while ! grep -q '^painted' "$workdir/out" && (( $(now_ms) < deadline )); do
                kill -0 "$program_pid" 2>/dev/null || break
                sleep 0.02
            done
        fi
        while (( $(now_ms) < deadline )); do
            if [[ -z $first_ms ]]; then
                w=$(any_window)
                [[ -n $w ]] && viewable "$w" && first_ms=$(( $(now_ms) - start ))
            fi
            id=$(payroll_window)
            if [[ -n $id ]] && viewable "$id"; then
                payroll_ms=$(( $(now_ms) - start ))
                break
            fi
            if ! kill -0 "$program_pid" 2>/dev/null; then
                echo "$name ended early:" >&2
                tail -5 "$workdir/err" >&2
                exit 1
            fi
            sleep 0.005
        done
        [[ -n $payroll_ms ]] || { echo "payroll window never showed" >&2; exit 1; }
        first_times+=("${first_ms:-$payroll_ms}")
        payroll_times+=("$payroll_ms")

        sleep "$settle"
        rss_kb=$(awk '/^VmRSS/ {print $2}' "/proc/$program_pid/status")
        helpers_kb=$(children_rss_kb "$program_pid")

        line="$name run $run: first window ${first_ms:-$payroll_ms} ms, payroll window ${payroll_ms} ms"
        painted=$(awk '/^painted/ {print $2; exit}' "$workdir/out")
        if [[ -n $painted ]]; then
            cpu=$(awk '/^painted/ {print $4; exit}' "$workdir/out")
            line+=" (drawn after $painted ms by its own clock, $cpu ms of CPU)"
            painted_times+=("$painted")
            cpu_times+=("$cpu")
        fi
        line+=", RSS $((rss_kb / 1024)) MB (helper processes $((helpers_kb / 1024)) MB)"
        # The idle CPU reading takes long; the first run does it.
        if (( run == 1 )); then
            t0=$(cpu_ticks "$program_pid") c0=$(children_ticks "$program_pid")
            sleep "$idle"
            t1=$(cpu_ticks "$program_pid") c1=$(children_ticks "$program_pid")
            line+=$(awk -v d=$((t1 - t0)) -v c=$((c1 - c0)) -v hz="$hz" -v s="$idle" \
                'BEGIN { printf ", idle CPU over %d s: %.2f%% of one core (helpers %.2f%%)", s, 100 * d / hz / s, 100 * c / hz / s }')
        fi
        echo "$line"

        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
        program_pid=
        rm -rf "$workdir"
        # An X server started without -noreset resets when its last client goes.
        sleep 1
    done
    line="$name median: first window $(median "${first_times[@]}") ms"
    line+=", payroll window $(median "${payroll_times[@]}") ms"
    if (( ${#painted_times[@]} )); then
        line+=", drawn after $(median "${painted_times[@]}") ms"
        line+=" using $(median "${cpu_times[@]}") ms of CPU"
    fi
    echo "$line"
}

measure probe "$build/bench/payroll_window_probe" "$build/app" @START@
measure lanchou "$build/app/lanchou"
