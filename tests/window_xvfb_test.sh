#!/usr/bin/env bash
# The real program on the X server named by $DISPLAY: its window covers the screen,
# stays out of the task bar, carries the form's caption, and the screen shows the
# stored colours at points inside the controls, with no certificate. Without a
# display it ends with status 1 and one line.
set -euo pipefail

program=${1:?usage: window_xvfb_test.sh path/to/tilmora}
if [[ -z "${DISPLAY:-}" ]]; then
  echo "window_xvfb_test: DISPLAY is not set; the test needs an X server" >&2
  exit 1
fi

shot=$(mktemp --suffix=.png)
pid=
cleanup() {
  local status=$?
  if [[ -n "$pid" ]]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -f "$shot"
  exit "$status"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Without a display: status 1 and one line on stderr, never an abort.
set +e
errors=$(env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$program" 2>&1 >/dev/null)
status=$?
set -e
[[ $status -eq 1 ]] || fail "without a display: status $status, not 1"
[[ -n "$errors" && $(printf '%s\n' "$errors" | wc -l) -eq 1 ]] ||
  fail "without a display, stderr: $errors"

"$program" &
pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^برنامج Tilmora$' | head -n 1)
[[ -n "$window" ]] || { echo "FAIL: no window appeared" >&2; exit 1; }

pixel() {  # x y -> "r,g,b" on the last screenshot
  convert "$shot" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

# The first frame is painted once Command1's face shows.
for _ in $(seq 100); do
  import -window root "$shot"
  [[ "$(pixel 450 480)" == "255,128,128" ]] && break
  sleep 0.1
done

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
read -r win_x win_y win_w win_h < <(xwininfo -id "$window" |
  awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
[[ "$win_x $win_y $win_w $win_h" == "0 0 $screen_w $screen_h" ]] ||
  fail "window at $win_x,$win_y ${win_w}x$win_h, screen ${screen_w}x$screen_h"

state=$(xprop -id "$window" _NET_WM_STATE)
[[ "$state" == *_NET_WM_STATE_FULLSCREEN* ]] || fail "not full screen: $state"
[[ "$state" == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "in the task bar: $state"

title=$(xprop -id "$window" _NET_WM_NAME)
[[ "$title" == '_NET_WM_NAME(UTF8_STRING) = "برنامج Tilmora"' ]] || fail "title: $title"

expect() {  # x y r,g,b what
  local got
  got=$(pixel "$1" "$2")
  [[ "$got" == "$3" ]] || fail "$4 at $1,$2: $got, not $3"
}
expect 450 480 255,128,128 "Command1 face"
expect 340 410 255,128,128 "Command2 face"
expect 350 30 255,0,255 "Command5 face, left of its picture"
expect 443 30 255,0,255 "Command5 face, right of its picture"
expect 396 12 255,0,255 "Command5 face, above its picture"
# The exit picture, 77 x 40, stands whole in the middle of Command5's face.
colours=$(convert "$shot" -crop 77x40+358+10 -format %k info:)
((colours >= 3)) || fail "no exit picture on Command5 ($colours colours)"
expect 604 105 255,192,128 "Label6"
expect 396 105 255,192,128 "Label7"
expect 188 105 255,192,128 "Label8"
expect 28 105 255,192,128 "Label9"
expect 20 260 255,192,128 "Label10"
expect 590 150 192,64,0 "Frame1"
expect 382 150 192,64,0 "Frame2"
expect 174 150 192,64,0 "Frame3"
expect 12 140 255,128,255 "Frame4"
expect 12 280 255,128,255 "Frame5"
# Where the certificate would lie, the bare form between the controls is black.
for point in "100 375" "400 380" "700 375" "700 300" "300 505"; do
  read -r x y <<<"$point"
  expect "$x" "$y" 0,0,0 "no certificate"
done
if ((screen_w > 792 && screen_h > 568)); then
  expect $((screen_w - 2)) $((screen_h - 2)) 0,0,0 "beyond 792x568"
  expect 795 300 0,0,0 "right of the stored area"
  expect 300 571 0,0,0 "below the stored area"
fi

((failures == 0)) || exit 1
echo "window_xvfb_test: all checks passed"
