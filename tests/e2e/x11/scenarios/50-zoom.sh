# Wheel over the drawing zooms it about the middle of the window: the picture's outline moves
# outward (the picture grows by the factor that matches the screens best, above 1.1). Then a
# right-button drag to the right pans it: the picture's best match is shifted to the right.
# The window is at 0,0; the drawing camera's centre is the window's centre (640, 400).
StartApp
OpenGame

# Waits until two screenshots a moment apart are the same (the easing has settled) into $1.xwd.
Settled() {
  local previous=""
  for _ in $(seq 40); do
    sleep 0.25
    Shot "$1"
    local sum
    sum="$(md5sum <"$WORK/$1.xwd")"
    [ "$sum" = "$previous" ] && return 0
    previous="$sum"
  done
  Fail "the screen did not settle"
}

# Compare KIND BEFORE AFTER: the zoom factor (zoom) or horizontal shift (pan) that maps the
# picture in BEFORE best onto AFTER, and how well, over the free middle of the drawing area.
Compare() {
  python3 - "$X11_HERE" "$1" "$WORK/$2.xwd" "$WORK/$3.xwd" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from xshot import load
kind, before, after = sys.argv[2], load(sys.argv[3])[2], load(sys.argv[4])[2]
cx, cy = 640, 400
# The drawing area without the zoom buttons (bottom right) and the lens corner (top left).
inside = lambda x, y: 330 <= x <= 960 and 120 <= y <= 540
samples = [(x, y) for y in range(130, 540, 7) for x in range(340, 960, 7)]
dark = lambda p: sum(p) < 240
def score(mapping):
    hits = total = 0
    for x, y in samples:
        if not dark(before(x, y)):
            continue
        nx, ny = mapping(x, y)
        if not inside(nx, ny):
            continue
        total += 1
        hits += any(dark(after(nx + dx, ny + dy)) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    return (hits / total if total else 0.0), total
if kind == "zoom":
    options = [1 + i / 100 for i in range(0, 151)]
    best = max(options, key=lambda k: score(lambda x, y: (round(cx + (x - cx) * k), round(cy + (y - cy) * k)))[0])
    fit, n = score(lambda x, y: (round(cx + (x - cx) * best), round(cy + (y - cy) * best)))
    still, _ = score(lambda x, y: (x, y))
else:
    options = range(-300, 301, 2)
    best = max(options, key=lambda s: score(lambda x, y: (x + s, y))[0])
    fit, n = score(lambda x, y: (x + best, y))
    still, _ = score(lambda x, y: (x, y))
print(best, "%.3f" % fit, "%.3f" % still, n)
PY
}

xdotool mousemove 60 700 # the pointer (and the cursor) off the picture for the shots
Settled start

Say "wheel up over the drawing"
xdotool mousemove 600 380
sleep 0.3
xdotool click --repeat 4 --delay 150 4
xdotool mousemove 60 700
Settled zoomed
AppAlive
read -r factor fit still n < <(Compare zoom start zoomed)
Say "best zoom factor $factor (outline matches $fit of $n dark samples; unmoved would match $still)"
python3 -c "import sys; sys.exit(0 if $factor >= 1.1 and $fit >= 0.9 and $still < $fit - 0.15 else 1)" ||
  Fail "the wheel did not zoom the picture about the middle (factor $factor, fit $fit, unmoved $still)"

Say "right-drag to the right"
xdotool mousemove 500 380
sleep 0.2
xdotool mousedown 3
for _ in $(seq 10); do
  xdotool mousemove_relative -- 12 0
  sleep 0.04
done
sleep 0.2 # held still: no glide after the release
xdotool mouseup 3
xdotool mousemove 60 700
Settled panned
AppAlive
read -r shift fit still n < <(Compare pan zoomed panned)
Say "best shift $shift px (outline matches $fit of $n dark samples; unmoved would match $still)"
python3 -c "import sys; sys.exit(0 if $shift >= 40 and $fit >= 0.9 and $still < $fit - 0.15 else 1)" ||
  Fail "the right drag did not pan the picture to the right (shift $shift, fit $fit, unmoved $still)"
Say "passed"
