# Clicks the camera button: a PNG of the whole window appears in the pictures folder given to the
# app, in its Crellune folder; a second picture never replaces the first.
mkdir -p "$WORK/home" "$WORK/pictures"
StartApp HOME="$WORK/home" XDG_PICTURES_DIR="$WORK/pictures"
OpenGame
saved="$WORK/pictures/Crellune"
# At 1280x800 the camera button sits in the top bar, 136 px left of its right end (x 1048).
camera_x=912 camera_y=44

TakePicture() {
  xdotool mousemove "$camera_x" "$camera_y"
  sleep 0.3
  xdotool click 1
}
# WaitForPictures N: until N files are in the folder, or fails
WaitForPictures() {
  for _ in $(seq 40); do
    [ "$(find "$saved" -name '*.png' 2>/dev/null | wc -l)" -ge "$1" ] && return 0
    sleep 0.25
  done
  AppAlive
  Fail "$1 picture(s) expected in $saved, found: $(ls "$saved" 2>/dev/null | tr '\n' ' ')"
}

Say "clicking the camera button at $camera_x,$camera_y"
TakePicture
WaitForPictures 1
first="$(find "$saved" -name '*.png' | head -n 1)"
sleep 0.5 # the file is written in one go; let it close
python3 - "$first" <<'PY' || Fail "$first is not a 1280x800 PNG"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "no PNG header"
width, height = struct.unpack(">II", data[16:24])
assert (width, height) == (1280, 800), (width, height)
PY
case "$(basename "$first")" in
  Crellune-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]_[0-9][0-9]-[0-9][0-9]-[0-9][0-9].png) ;;
  *) Fail "unexpected file name $(basename "$first")" ;;
esac
before="$(md5sum "$first")"

sleep 1 # the capture has finished and the controls are back
TakePicture
WaitForPictures 2
AppAlive
[ "$(md5sum "$first")" = "$before" ] || Fail "the first picture was changed"
[ -z "$(ls -A "$WORK/home")" ] || Fail "the app wrote into HOME: $(ls -A "$WORK/home")"
grep -q "Snapshot saved: $saved/" "$WORK/app.log" || Fail "the app did not log where it saved"
Say "passed, $(ls "$saved" | tr '\n' ' ')"
