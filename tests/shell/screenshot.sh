#!/usr/bin/env bash
# Starts the program under a virtual X display, photographs the screen with ImageMagick's
# import, and keeps the picture. Usage: screenshot.sh <zequira> <output.png>
# Exits 77 (skipped) when xvfb-run or import is missing.
set -euo pipefail
program="$1"
out="$2"
command -v xvfb-run >/dev/null || { echo "xvfb-run not installed"; exit 77; }
command -v import >/dev/null || { echo "imagemagick import not installed"; exit 77; }
mkdir -p "$(dirname "$out")"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x860x24" bash -c '
  "$1" & pid=$!
  for i in $(seq 1 50); do sleep 0.2; kill -0 $pid 2>/dev/null || exit 1; done
  import -window root "$2"
  kill $pid; wait $pid 2>/dev/null || true
' _ "$program" "$out"
test -s "$out"
echo "screenshot: $out"
