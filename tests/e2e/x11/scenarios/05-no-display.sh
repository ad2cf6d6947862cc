# Started where there is no display at all: one line that says how to get one, and a failing exit
# code at once, instead of running on invisibly.
Say "starting without a display"
code=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 20 "$APP" >"$WORK/app.log" 2>&1 || code=$?
[ "$code" -ne 0 ] || Fail "the app exited with 0 without a display"
[ "$code" -ne 124 ] || Fail "the app was still running after 20 s without a display"
# The app's own lines (system libraries may add theirs, e.g. about XDG_RUNTIME_DIR).
lines="$(grep -c '^\[' "$WORK/app.log" || true)"
[ "$lines" -eq 1 ] || Fail "expected one line from the app, got $lines"
grep '^\[' "$WORK/app.log" | grep -q "xvfb-run" || Fail "the line does not say how to get a display"
Say "passed, exit code $code: $(grep '^\[' "$WORK/app.log")"
