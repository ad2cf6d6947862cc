# The sanitizer build in a real window: it opens, shows a picture, takes a tap and ends with exit
# code 0 on a window-manager close request, so a leak of ours or any sanitizer report fails here.
# Memory the system libraries keep is listed in scripts/lsan.supp. The GL driver is left out (SDL's
# software renderer and window surface): it is unloaded before the leak check, so what it keeps can
# no longer be told apart by its frames.
[ -n "${ASAN_APP:-}" ] || { Say "skipped, no sanitizer build given (ASAN_APP)"; return 0; }
APP="$ASAN_APP"
supp="$(cd "$X11_HERE/../../.." && pwd)/scripts/lsan.supp"
StartApp SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
OpenGame
read -r x y < <(FindWhite game)
xdotool mousemove "$x" "$y" click 1
sleep 1
AppAlive
CloseApp
Say "passed, the sanitizer build ended cleanly"
