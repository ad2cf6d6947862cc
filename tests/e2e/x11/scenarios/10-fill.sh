# Taps a white part of the picture with the fill tool; the part takes the paint colour.
StartApp
OpenGame
read -r x y < <(FindWhite game)
Say "tapping the white part at $x,$y"
xdotool mousemove "$x" "$y"
sleep 0.3
xdotool click 1
sleep 0.3
xdotool mousemove "$x" "$((y + 120))" # the cursor itself must not hide the part
# The fade takes a moment; wait until the pixel settles on a paint colour.
r=255 g=255 b=255
for _ in $(seq 30); do
  sleep 0.3
  Shot after
  read -r r g b < <(Pixel after "$x" "$y")
  if [ "$r $g $b" != "255 255 255" ] && { [ "$r" -ge 120 ] || [ "$g" -ge 120 ] || [ "$b" -ge 120 ]; }; then
    sleep 1 # settled: read it once more below
    Shot after
    read -r r g b < <(Pixel after "$x" "$y")
    break
  fi
done
AppAlive
[ "$r $g $b" != "255 255 255" ] || Fail "the part under the pointer is still white"
{ [ "$r" -ge 120 ] || [ "$g" -ge 120 ] || [ "$b" -ge 120 ]; } || Fail "the part shows $r $g $b, not a paint colour"
Say "passed, the part is now $r $g $b"
