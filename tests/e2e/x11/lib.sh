# Shared by the real-window scenarios: a virtual X display, the app in it, screenshots and pixels.
# A scenario is a bash file in scenarios/ that calls StartApp, then drives the app with xdotool.
# Each scenario runs with its own display and app instance; WORK is its scratch folder.
set -euo pipefail
X11_HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
WORK="$(mktemp -d)"
app_pid="" xvfb_pid="" window=""

X11Cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap X11Cleanup EXIT

Fail() {
  echo "x11 $SCENARIO: FAILED, $*"
  [ -f "$WORK/app.log" ] && cat "$WORK/app.log"
  exit 1
}
Say() { echo "x11 $SCENARIO: $*"; }

StartDisplay() {
  local n
  export DISPLAY=""
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then DISPLAY=":$n"; break; fi
  done
  [ -n "$DISPLAY" ] || Fail "no free display number"
  Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  Fail "Xvfb did not start"
}

# StartApp [env assignments...]: starts the app in a fresh display and waits for its window.
StartApp() {
  StartDisplay
  env SDL_AUDIODRIVER=dummy CRELLUNE_WINDOW_SIZE=1280x800 "$@" "$APP" >"$WORK/app.log" 2>&1 &
  app_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name "Crellune" >"$WORK/windows" 2>/dev/null ||
    Fail "the app window did not appear"
  window="$(head -n 1 "$WORK/windows")"
  xdotool windowmove "$window" 0 0 >/dev/null 2>&1 || true
}

# Shot NAME: a screenshot into $WORK/NAME.xwd
Shot() { xwd -root -silent >"$WORK/$1.xwd"; }
# Pixel NAME X Y: "R G B" of a screenshot
Pixel() { python3 "$X11_HERE/xshot.py" pixel "$WORK/$1.xwd" "$2" "$3"; }
# FindWhite NAME: "X Y" of a white part near the screen centre, or fails
FindWhite() { python3 "$X11_HERE/xshot.py" find-white "$WORK/$1.xwd"; }

# The album at 1280x800: its background shows in the bottom-left corner (the logo's cream and the
# drawing scene's tool bar do not), and the cards sit three to a row, two rows a page.
ALBUM_BACKGROUND="224 238 251"
# AlbumCard K: "X Y" of the centre of card K (1..6) of the page in view.
AlbumCard() {
  local k=$(($1 - 1))
  echo "$((308 + (k % 3) * 332)) $((260 + (k / 3) * 282))"
}
InAlbum() { [ "$(Pixel "$1" 20 780)" = "$ALBUM_BACKGROUND" ]; }

# WaitAlbum: from launch (or the drawing scene) until the album is on screen and settled; leaves
# the screenshot in $WORK/album.xwd.
WaitAlbum() {
  local seen=""
  for _ in $(seq 60); do
    Shot album
    if InAlbum album; then seen=1; break; fi
    sleep 0.2
  done
  [ -n "$seen" ] || Fail "the album did not appear"
  sleep 0.5 # the first glide and the layout settle
  Shot album
}

# OpenPicture K: taps card K in the album and waits for the drawing scene with a white part of
# the picture on screen; leaves a settled screenshot in $WORK/game.xwd.
OpenPicture() {
  local x y found=""
  read -r x y < <(AlbumCard "$1")
  xdotool mousemove "$x" "$y"
  sleep 0.2
  xdotool click 1
  for _ in $(seq 40); do
    Shot game
    if ! InAlbum game && found="$(FindWhite game 2>/dev/null)"; then break; fi
    found=""
    sleep 0.25
  done
  [ -n "$found" ] || Fail "tapping album card $1 did not open its picture"
  sleep 1 # let the layout settle
  Shot game
}

# OpenGame: brings the app from launch to the drawing scene with a picture on screen (through
# the logo and the album, opening the first picture), and leaves a settled screenshot in
# $WORK/game.xwd.
OpenGame() {
  WaitAlbum
  OpenPicture 1
}

AppAlive() { kill -0 "$app_pid" 2>/dev/null || Fail "the app exited"; }

# CloseApp: asks the window to close as a window manager's close button does, waits for the app
# to end and fails unless it ends with exit code 0.
CloseApp() {
  python3 "$X11_HERE/wmclose.py" "$window" || Fail "the close request could not be sent"
  for _ in $(seq 150); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$app_pid" 2>/dev/null && Fail "the app was still running 30 s after the close request"
  local code=0
  wait "$app_pid" || code=$?
  app_pid=""
  [ "$code" -eq 0 ] || Fail "the app ended with exit code $code"
}

# Near "R G B" "R G B" TOLERANCE: true when every channel is within TOLERANCE
Near() {
  local a b
  read -r -a a <<<"$1"
  read -r -a b <<<"$2"
  for i in 0 1 2; do
    local d=$((a[i] - b[i]))
    [ "${d#-}" -le "$3" ] || return 1
  done
}
