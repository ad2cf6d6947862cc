# Drags across an empty stretch of the picture with the marker (its first colour, red): pixels of
# that colour appear along the whole path, and undo takes them away again.
RED="237 49 59" # the first colour of every colour tool
MARKER_X=112 MARKER_Y=112 # the marker: second column, second row of the tool bar
UNDO_X=208 UNDO_Y=44      # undo: the first button of the top bar

# WhiteRun NAME LENGTH: "X Y" of the left end of a horizontal white run of LENGTH pixels, with
# white 14 pixels above and below it too, nearest the screen centre.
WhiteRun() {
  python3 - "$WORK/$1.xwd" "$2" "$X11_HERE" <<'PY'
import sys
sys.path.insert(0, sys.argv[3])
import xshot
width, height, pixel = xshot.load(sys.argv[1])
length = int(sys.argv[2])
white = (255, 255, 255)
best = None
for y in range(height // 5, height * 4 // 5, 4):
    for x in range(width // 5, width * 4 // 5 - length, 8):
        d = abs(x + length // 2 - width // 2) + abs(y - height // 2)
        if best is not None and d >= best[0]:
            continue
        if all(pixel(x + i, y + dy) == white for i in range(0, length + 1, 3) for dy in (-14, 0, 14)):
            best = (d, x, y)
if best is None:
    raise SystemExit("no empty stretch on screen")
print(best[1], best[2])
PY
}

StartApp
OpenGame
read -r x0 y < <(WhiteRun game 260) || Fail "no empty stretch of the picture to draw on"
x1=$((x0 + 260))
Say "choosing the marker, then dragging from $x0,$y to $x1,$y"
xdotool mousemove "$MARKER_X" "$MARKER_Y"
sleep 0.2
xdotool click 1
sleep 0.5
xdotool mousemove "$x0" "$y"
sleep 0.3
xdotool mousedown 1
sleep 0.1 # the press gets a frame of its own before the pointer moves on
for step in $(seq 1 26); do
  xdotool mousemove "$((x0 + step * 10))" "$y"
  sleep 0.03
done
sleep 0.1
xdotool mouseup 1
sleep 0.3
xdotool mousemove "$x0" "$((y + 150))" # the cursor itself must not hide the stroke
sleep 0.5
AppAlive
Shot drawn
for x in $(seq "$((x0 + 6))" 20 "$((x1 - 6))"); do
  read -r r g b < <(Pixel drawn "$x" "$y")
  Near "$r $g $b" "$RED" 8 || Fail "at $x,$y the stroke shows $r $g $b, not the marker's $RED"
done

Say "undoing the stroke"
xdotool mousemove "$UNDO_X" "$UNDO_Y"
sleep 0.2
xdotool click 1
sleep 0.3
xdotool mousemove "$x0" "$((y + 150))"
sleep 0.5
AppAlive
Shot undone
for x in $(seq "$((x0 + 6))" 20 "$((x1 - 6))"); do
  read -r r g b < <(Pixel undone "$x" "$y")
  [ "$r $g $b" = "255 255 255" ] || Fail "after undo $x,$y shows $r $g $b, not the white it was"
done
Say "passed, the stroke was $RED along its path and undo took it away"
