#!/usr/bin/env bash
# Runs tests of a test program on a virtual X display under a window manager (openbox), where
# a window gets its frame from the window manager some time after it is shown.
# Usage: under_window_manager.sh <test program> <gtest filter>
# Exits 77 (skipped) when xvfb-run, openbox or xprop is missing.
set -uo pipefail
program="$1"
filter="$2"
for tool in xvfb-run openbox xprop; do
  command -v "$tool" >/dev/null || { echo "$tool not installed"; exit 77; }
done
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  openbox >/dev/null 2>&1 & wm=$!
  # The window manager is up once it names its check window on the root window.
  for i in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  QT_QPA_PLATFORM=xcb "$1" --gtest_filter="$2"; rc=$?
  kill $wm 2>/dev/null; wait $wm 2>/dev/null
  exit $rc
' _ "$program" "$filter"
