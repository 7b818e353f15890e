#!/usr/bin/env bash
# Start-up figures: the drill against a bare Qt window with one label, started the
# same way, alternately, in the same run, on the X server in $DISPLAY (one is started
# on :57 when none is set). Prints the medians and the ratios to the goals:
#   start-up (exec to first painted frame) at most 1.3 x the bare window's;
#   peak resident size once shown at most 15 MiB above it; idle CPU under 10 ms in 10 s.
# The last line repeats the medians for bench/run: "result startup key=value ...".
# Usage: bench/startup.sh [build-dir] [rounds]
set -euo pipefail
build=${1:-build}
rounds=${2:-5}
probe=$build/bench/startup_probe
drill=$build/app/tilmora
bare=$build/bench/bare_window
for f in "$probe" "$drill" "$bare"; do
  [[ -x "$f" ]] || { echo "startup.sh: $f is not built" >&2; exit 1; }
done

xvfb=
if [[ -z "${DISPLAY:-}" ]]; then
  export DISPLAY=:57
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true; rm -f "${drill_runs:-}" "${bare_runs:-}"' EXIT
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

# The even button's face: the pixel both programs paint first in that colour.
run() { "$probe" 450 480 FF8080 "$@"; }
median() { sort -n | awk '{a[NR]=$1} END{m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; print m}'; }

drill_runs=$(mktemp)
bare_runs=$(mktemp)
for round in $(seq "$rounds"); do
  run "$bare" >>"$bare_runs"
  run "$drill" >>"$drill_runs"
  echo "round $round of $rounds" >&2
done

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2" | median; }
drill_ms=$(field first_frame_ms "$drill_runs")
bare_ms=$(field first_frame_ms "$bare_runs")
drill_rss=$(field peak_rss_kib "$drill_runs")
bare_rss=$(field peak_rss_kib "$bare_runs")
drill_idle=$(field idle_cpu_ms "$drill_runs")
bare_idle=$(field idle_cpu_ms "$bare_runs")

rm -f "$drill_runs" "$bare_runs"
awk -v dm="$drill_ms" -v bm="$bare_ms" -v dr="$drill_rss" -v br="$bare_rss" \
    -v di="$drill_idle" -v bi="$bare_idle" -v n="$rounds" 'BEGIN {
  printf "medians of %d rounds\n", n
  printf "start-up to first frame: drill %.1f ms, bare window %.1f ms, ratio %.2f (goal <= 1.30)\n", dm, bm, dm / bm
  printf "peak RSS once shown:     drill %.1f MiB, bare window %.1f MiB, +%.1f MiB (goal <= +15)\n", dr / 1024, br / 1024, (dr - br) / 1024
  printf "idle CPU over 10 s:      drill %.2f ms, bare window %.2f ms (goal < 10)\n", di, bi
}'
printf 'result startup rounds=%s drill_ms=%s bare_ms=%s drill_rss_kib=%s bare_rss_kib=%s drill_idle_ms=%s bare_idle_ms=%s\n' \
  "$rounds" "$drill_ms" "$bare_ms" "$drill_rss" "$bare_rss" "$drill_idle" "$bare_idle"
