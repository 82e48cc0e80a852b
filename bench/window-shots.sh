#!/usr/bin/env bash
# Screenshots of the windows on a virtual X screen (Xvfb, no window manager,
# so no title bars): each window at 96 dpi, and the payroll window on small
# and high-DPI screens. Each shot is the whole screen (import -window root).
#
# Usage: bench/window-shots.sh [build folder] [output folder] [display]
#   build folder   default: build (holds bench/window_show and app/lanchou)
#   output folder  default: shots
#   display        a free X display number (default :94)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
out=${2:-shots}
display=${3:-:94}
mkdir -p "$out"

for tool in Xvfb import; do
  command -v "$tool" >/dev/null || { echo "window-shots.sh: $tool is missing" >&2; exit 1; }
done

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# shot NAME WIDTHxHEIGHT SCALE SECONDS COMMAND...
shot() {
  local name=$1 size=$2 scale=$3 wait=$4
  shift 4
  Xvfb "$display" -screen 0 "${size}x24" -dpi 96 -nolisten tcp &
  local xvfb=$!
  sleep 1
  env -u QT_QPA_PLATFORM DISPLAY="$display" HOME="$home" XDG_RUNTIME_DIR="$home" \
    QT_SCALE_FACTOR="$scale" "$@" >/dev/null 2>&1 &
  local program=$!
  sleep "$wait"
  DISPLAY="$display" import -window root "$out/$name.png"
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  echo "$out/$name.png"
}

show=$build/bench/window_show
shot payroll-96dpi 1024x768 1 3 "$show" zhujiemian --longest
shot converter-96dpi 640x240 1 3 "$show" hueilv
shot extras-96dpi 400x300 1 3 "$show" fujia
shot about-96dpi 640x360 1 3 "$show" frmAbout
shot payroll-scale2-1280x1024 1280x1024 2 3 "$show" zhujiemian --longest
shot payroll-scale1.25-1366x768 1366x768 1.25 3 "$show" zhujiemian --longest
# The program itself: the splash, then the payroll and update-notice windows.
(cd "$top" && shot splash-96dpi 1024x768 1 1 "$build/app/lanchou")
(cd "$top" && shot startup-96dpi 1024x768 1 7 "$build/app/lanchou")
