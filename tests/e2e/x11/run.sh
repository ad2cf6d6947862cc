#!/usr/bin/env bash
# The app as a user meets it: a real X window in a virtual display, clicked with real X11 input.
# Taps a white part of the picture with the fill tool and checks the pixel under it changed colour.
set -euo pipefail
APP="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
WORK="$(mktemp -d)"
display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "x11 test: no free display number"; exit 1; }

cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

SDL_AUDIODRIVER=dummy CRELLUNE_WINDOW_SIZE=1280x800 "$APP" >"$WORK/app.log" 2>&1 &
app_pid=$!
if ! timeout 20 xdotool search --sync --onlyvisible --name "Crellune" >"$WORK/windows" 2>/dev/null; then
  echo "x11 test: the app window did not appear"; cat "$WORK/app.log"; exit 1
fi
window="$(head -n 1 "$WORK/windows")"
xdotool windowmove "$window" 0 0 >/dev/null 2>&1 || true
# Wait for the first frames: until a white part shows on screen.
found=""
for _ in $(seq 30); do
  xwd -root -silent >"$WORK/before.xwd"
  if found="$(python3 "$HERE/xshot.py" find-white "$WORK/before.xwd" 2>/dev/null)"; then break; fi
  found=""
  sleep 0.5
done
[ -n "$found" ] || { echo "x11 test: FAILED, no white part of a picture appeared on screen"; cat "$WORK/app.log"; exit 1; }
sleep 1 # let the layout settle, then look again
xwd -root -silent >"$WORK/before.xwd"
found="$(python3 "$HERE/xshot.py" find-white "$WORK/before.xwd")"
read -r x y <<<"$found"
echo "x11 test: tapping the white part at $x,$y"
xdotool mousemove "$x" "$y"
sleep 0.3
xdotool click 1
sleep 0.3
xdotool mousemove "$x" "$((y + 120))" # the cursor itself must not hide the part
# The fade takes a moment; wait until the pixel settles on a paint colour.
for _ in $(seq 30); do
  sleep 0.3
  xwd -root -silent >"$WORK/after.xwd"
  read -r r g b < <(python3 "$HERE/xshot.py" pixel "$WORK/after.xwd" "$x" "$y")
  if [ "$r $g $b" != "255 255 255" ] && { [ "$r" -ge 120 ] || [ "$g" -ge 120 ] || [ "$b" -ge 120 ]; }; then
    sleep 1 # settled: read it once more below
    xwd -root -silent >"$WORK/after.xwd"
    read -r r g b < <(python3 "$HERE/xshot.py" pixel "$WORK/after.xwd" "$x" "$y")
    break
  fi
done
if ! kill -0 "$app_pid" 2>/dev/null; then
  echo "x11 test: the app exited"; cat "$WORK/app.log"; exit 1
fi
if [ "$r $g $b" = "255 255 255" ]; then
  echo "x11 test: FAILED, the part under the pointer is still white"; cat "$WORK/app.log"; exit 1
fi
if [ "$r" -lt 120 ] && [ "$g" -lt 120 ] && [ "$b" -lt 120 ]; then
  echo "x11 test: FAILED, the part shows $r $g $b, not a paint colour"; cat "$WORK/app.log"; exit 1
fi
echo "x11 test: passed, the part is now $r $g $b"
