# Fills a white part, presses the trash button, answers the question with the tick: the part is
# white again. At 1280x800 the top bar runs from x 128 to 1048; the dialog's card is centred.
StartApp
OpenGame
read -r x y < <(FindWhite game)
Say "filling the part at $x,$y"
xdotool mousemove "$x" "$y"
sleep 0.3
xdotool click 1
sleep 0.3
xdotool mousemove "$x" "$((y + 120))"
filled=""
for _ in $(seq 30); do
  sleep 0.3
  Shot filled
  read -r r g b < <(Pixel filled "$x" "$y")
  if [ "$r $g $b" != "255 255 255" ]; then filled="$r $g $b"; break; fi
done
[ -n "$filled" ] || Fail "the part did not take the paint"
sleep 1

Say "pressing the trash button"
xdotool mousemove 832 44
sleep 0.3
xdotool click 1
yes_x=770 yes_y=506 # the tick's disc, beside its icon at +66
shown=""
for _ in $(seq 20); do
  sleep 0.2
  Shot asked
  if Near "$(Pixel asked $((yes_x + 66)) "$yes_y")" "224 247 237" 16; then shown=1; break; fi
done
[ -n "$shown" ] || Fail "the clear question did not appear (tick disc shows $(Pixel asked $((yes_x + 66)) "$yes_y"))"
[ "$(Pixel asked 64 70)" != "$(Pixel game 64 70)" ] || Fail "the tool bar behind the question is not dimmed"

Say "answering yes"
xdotool mousemove "$yes_x" "$yes_y"
sleep 0.3
xdotool click 1
xdotool mousemove "$x" "$((y + 120))"
sleep 1
Shot cleared
AppAlive
read -r r g b < <(Pixel cleared "$x" "$y")
[ "$r $g $b" = "255 255 255" ] || Fail "the part shows $r $g $b after clearing, not white"
under="$(Pixel cleared "$yes_x" "$yes_y")"
[ "$under" = "$(Pixel game "$yes_x" "$yes_y")" ] || Fail "the picture under the tick changed to $under: the answer reached the drawing"
Say "passed, the part is white again"
