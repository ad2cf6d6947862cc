#!/usr/bin/env bash
# The app as a user meets it: real X windows in virtual displays, driven by real X11 input.
# Runs every scenario in scenarios/ (sorted), each in its own display with its own app instance.
set -euo pipefail
APP="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
for scenario in "$HERE"/scenarios/*.sh; do
  name="$(basename "$scenario" .sh)"
  APP="$APP" SCENARIO="$name" bash -c 'source "$1/lib.sh"; source "$2"' _ "$HERE" "$scenario"
done
echo "x11: all scenarios passed"
