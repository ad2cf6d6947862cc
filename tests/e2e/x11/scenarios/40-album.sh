# From the album: tap the third card, colour a part of the picture it opens, then the home button
# back to the album; there Escape asks whether to leave, and the tick closes the app cleanly.
StartApp
WaitAlbum
OpenPicture 3
read -r x y < <(FindWhite game)
Say "picture 3 open; tapping the white part at $x,$y"
xdotool mousemove "$x" "$y"
sleep 0.3
xdotool click 1
sleep 0.3
xdotool mousemove "$x" "$((y + 120))"
r=255 g=255 b=255
for _ in $(seq 30); do
  sleep 0.3
  Shot after
  read -r r g b < <(Pixel after "$x" "$y")
  [ "$r $g $b" != "255 255 255" ] && break
done
AppAlive
[ "$r $g $b" != "255 255 255" ] || Fail "the part under the pointer is still white"
Say "the part is now $r $g $b; home to the album"
# The home button: the rightmost slot of the top bar, which ends where the colours begin.
xdotool mousemove 992 44
sleep 0.2
xdotool click 1
WaitAlbum
AppAlive
Say "back in the album; Escape, then the tick"
xdotool key Escape
sleep 0.8
xdotool mousemove 770 505 # the tick, right of the cross on the question's card
sleep 0.2
xdotool click 1
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && Fail "the app is still running after the tick"
rc=0
wait "$app_pid" || rc=$?
app_pid=""
[ "$rc" -eq 0 ] || Fail "the app ended with status $rc"
Say "passed, the app closed with status 0"
