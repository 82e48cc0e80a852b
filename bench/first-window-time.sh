#!/usr/bin/env bash
# Times a newcomer's first command: from a bare minimal Debian (the base
# system of scripts/test-release, unpacked afresh) to the first window of
# scripts/run, with the package downloads, the build and the start-up. The
# window is shown on a virtual screen (Xvfb) of this machine. Needs root,
# as scripts/test-release does.
#   bench/first-window-time.sh RELEASE [SOURCE_TREE]
# SOURCE_TREE (default: this one) may be a checkout of another revision, to
# compare; its scripts/run is what is timed. The chroot's log is kept in
# build-release/first-window-RELEASE.log.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
release=${1:?usage: bench/first-window-time.sh bookworm|trixie [source tree]}
tree=$(cd "${2:-$here}" && pwd)
log=$here/build-release/first-window-$release.log
mkdir -p "$here/build-release"

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -- -"$p" 2>/dev/null || kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(cat "$work/display")

start=$(date +%s.%N)
LANCHOU_RELEASE_SOURCES=$tree LANCHOU_RELEASE_ROOT=$here/build-release/first-window-$release \
  setsid "$here/scripts/test-release" "$release" \
  env DISPLAY="$display" QT_QPA_PLATFORM=xcb scripts/run >"$log" 2>&1 &
pids+=($!)
while ! DISPLAY=$display xdotool search --onlyvisible --name . >/dev/null 2>&1; do
  kill -0 "${pids[1]}" 2>/dev/null || { tail -n 30 "$log" >&2; echo "scripts/run ended without a window" >&2; exit 1; }
  sleep 0.5
done
end=$(date +%s.%N)
awk -v r="$release" -v s="$start" -v e="$end" -v l="$(cut -d' ' -f1-3 /proc/loadavg)" \
  'BEGIN { printf "%s: first window after %.0f s (load average %s)\n", r, e - s, l }'
