#!/usr/bin/env bash
# Takes the program along its main path as a new user would, under a virtual display with a
# window manager (Xvfb and openbox), driven by xdotool: the sample project, the data summary,
# the frequency chart, the variogram with Calculate, the model window, the interpolation
# window with the grid dialog and a kriging run that draws its map, the map window and one of
# its variate boxes, cross-validation and Save. After each step a digit and Enter are typed,
# as a user typing into the window just acted on would, and the screen is photographed.
#
# Usage: scripts/trial_main_path.sh [build folder]      (default: build)
# The pictures go to <build>/trial/shots/NN-step.png; the project is a copy of the sample in
# <build>/trial/work. At the end the saved project is checked for the sample's data title: a
# keystroke that reached the data worksheet would have changed it. Look at the pictures: the
# window named in each picture's file name is the one in front with a highlighted title bar.
#
# Needs xvfb-run, openbox, xdotool and ImageMagick's import (scripts/packages-test.txt). The
# clicks assume the windows' default places on a 1366 x 768 screen with a fresh settings
# folder, which the script makes; it is a tool for people, not part of the test suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"

if [[ -z "${ZQ_TRIAL_INNER:-}" ]]; then
  for tool in xvfb-run openbox xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/packages-test.txt)" >&2; exit 1; }
  done
  [[ -x "$build/src/app/zequira" ]] || { echo "build the program first: scripts/build.sh" >&2; exit 1; }
  trial="$build/trial"
  rm -rf "$trial"
  mkdir -p "$trial/shots" "$trial/work" "$trial/home/run"
  chmod 700 "$trial/home/run"
  cp "$root/examples/walker.par" "$root/examples/walker.txt" "$trial/work/"
  export ZQ_TRIAL_INNER=1 HOME="$trial/home" XDG_CONFIG_HOME="$trial/home/.config" XDG_RUNTIME_DIR="$trial/home/run"
  unset QT_QPA_PLATFORM
  exec xvfb-run -a -s "-screen 0 1366x768x24" bash "${BASH_SOURCE[0]}" "$build"
fi

trial="$build/trial"
shots="$trial/shots"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
cd "$trial/work"
"$build/src/app/zequira" walker.par >"$trial/zequira.log" 2>&1 &
app=$!
trap 'kill $app $wm 2>/dev/null || true' EXIT
sleep 5

n=0
# shot NAME: photographs the screen as NN-NAME.png.
shot() {
  n=$((n + 1))
  import -window root "$(printf '%s/%02d-%s.png' "$shots" "$n" "$1")"
}
click() { xdotool mousemove "$1" "$2" click 1; }
# look NAME SECONDS COMMAND...: runs the command, waits and photographs.
look() {
  local name="$1" wait="$2"
  shift 2
  "$@"
  sleep "$wait"
  shot "$name"
}
# step NAME SECONDS COMMAND...: the same, with a digit and Enter typed before the picture.
step() {
  local name="$1" wait="$2"
  shift 2
  "$@"
  sleep "$wait"
  xdotool type 7
  xdotool key Return
  look "$name" 0.5 true
}

# Tool positions on the main window's tool band at its default place.
band=122
tool_summary_z=543 tool_frequency_z=608 tool_variogram_z=774 tool_krig=952 tool_map=1085
menu_window() { xdotool key alt+w; sleep 0.5; xdotool key "$1"; }

shot project-opened-frmDataWS
step summary-frmMain 2 click $tool_summary_z $band
step frequency-frmFreqZ 2 click $tool_frequency_z $band
step variogram-frmAutocor 3 click $tool_variogram_z $band
step calculate-frmAutocor 6 click 1168 621
look model-window 2 click 300 506  # Model... of the isotropic chart (modal)
step model-ok-frmAutocor 2 click 498 533
step krig-frmKrig 2 click $tool_krig $band
look grid-dialog 2 click 569 263  # Define.. of the regular grid (modal)
step grid-ok-frmKrig 2 click 929 420
step kriging-run-frmMapGraphKL 10 click 961 181
# The map window takes the keyboard in its file name box: nothing is typed there.
look map-window-frmMap 2 click $tool_map $band
step posting-box-frmMapGraphKL 4 click 318 368
look window-map-frmMap 2 menu_window m
step draw-frmMapGraphKL 4 click 927 637
step window-interpolation-frmKrig 2 menu_window i
step cross-validation-frmXValid 10 click 961 285
look saved-frmXValid 3 xdotool key ctrl+s
look window-data-worksheet-frmDataWS 2 menu_window w

title="Walker Lake sample data (Isaaks and Srivastava 1989): V and U in ppm"
if [[ walker.par -nt walker.txt ]] && grep -aqF "$title" walker.par; then
  echo "saved project keeps the data title; pictures in $shots"
else
  echo "the saved project lost the data title or was not saved; pictures in $shots" >&2
  exit 1
fi
