# Taps a white part of the picture with the fill tool; the part takes the tool's first colour.
RED="237 49 59" # the first colour of every colour tool, current at start
StartApp
OpenGame
read -r x y < <(FindWhite game)
Say "tapping the white part at $x,$y"
xdotool mousemove "$x" "$y"
sleep 0.3
xdotool click 1
sleep 0.3
xdotool mousemove "$x" "$((y + 120))" # the cursor itself must not hide the part
# The fade takes a moment; wait until the pixel settles on the fill colour.
r=255 g=255 b=255
for _ in $(seq 30); do
  sleep 0.3
  Shot after
  read -r r g b < <(Pixel after "$x" "$y")
  if Near "$r $g $b" "$RED" 8; then
    sleep 1 # settled: read it once more below
    Shot after
    read -r r g b < <(Pixel after "$x" "$y")
    break
  fi
done
AppAlive
[ "$r $g $b" != "255 255 255" ] || Fail "the part under the pointer is still white"
Near "$r $g $b" "$RED" 8 || Fail "the part shows $r $g $b, not the fill colour $RED"
Say "passed, the part is now $r $g $b"
