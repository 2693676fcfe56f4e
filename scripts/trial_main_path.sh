#!/usr/bin/env bash
# Takes the program along its main path as a new user would, under a virtual display with a
# window manager (Xvfb and openbox), driven by xdotool: the sample project, a data cell clicked
# and the frequency chart opened and closed by its close box, the data summary,
# the frequency chart, the variogram with Calculate, the expanded variogram and its values
# list (each closed by its close box), the model window, the interpolation window with the
# grid dialog and a kriging run that draws its map, the map window (left by its Exit and
# opened again), one of its variate boxes and Draw with the image closed by its close box,
# cross-validation, Save, the map window left by its Exit, the saved project opened again and
# the map window opened again, and nonuniform lag classes typed into their worksheet.
# After each step a digit (and mostly Enter) is typed, as a user typing into the window just
# acted on would, and the screen is photographed.
#
# Usage: scripts/trial_main_path.sh [build folder]      (default: build)
# The pictures go to <build>/trial/shots/NN-step.png; the project is a copy of the sample in
# <build>/trial/work. At the end the saved project is checked for the sample's data title and
# the map file name and for the map itself, the data worksheet is exported and compared with
# the sample file (only the clicked cell may hold the 7 typed after the frequency chart), and
# the lag-class worksheet is exported and must hold every typed entry: a keystroke that
# reached the data worksheet or a hidden window, or an entry the sheet dropped, fails the
# trial; so does a map window that shows other settings or grid summary after the project is
# opened again than before. Look at the pictures: the window named in each picture's file name
# is the one in front with a highlighted title bar.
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

# typed NAME SECONDS COMMAND...: a digit typed after the command (no Enter: the window
# that comes back may have a default button, or the keyboard on the button pressed, which
# Enter presses as Space does), then the picture.
typed() {
  local name="$1" wait="$2"
  shift 2
  "$@"
  sleep "$wait"
  xdotool type 7
  look "$name" 0.5 true
}
# export_sheet FILE: Data > Export Data > Export Worksheet of the active window, saved as FILE
# in the work folder.
export_sheet() {
  xdotool key alt+d; sleep 0.5; xdotool key e; sleep 0.5; xdotool key Return; sleep 2
  xdotool type "$1"; xdotool key Return; sleep 2
}
list_values() { xdotool key alt+d; sleep 0.7; click 296 291; }

# Tool positions on the main window's tool band at its default place.
band=122
tool_summary_z=543 tool_frequency_z=608 tool_variogram_z=774 tool_krig=952 tool_map=1085
menu_window() { xdotool key alt+w; sleep 0.5; xdotool key "$1"; }

shot project-opened-frmDataWS
# A data cell (row 5, column 7), Frequency Z, the frequency window's close box: the keyboard
# comes back to the clicked cell, so the 7 and Enter typed next land there or nowhere.
click 725 485
look frequency-first-frmFreqZ 2 click $tool_frequency_z $band
step frequency-closed-frmDataWS 2 click 917 196
step summary-frmMain 2 click $tool_summary_z $band
step frequency-frmFreqZ 2 click $tool_frequency_z $band
step variogram-frmAutocor 3 click $tool_variogram_z $band
typed calculate-frmAutocor 6 click 1168 621
look expand-frmAutocorgraph 2 click 214 506
look values-list-frmAutocorWS 2 list_values
typed list-closed-frmAutocorgraph 2 click 861 247  # the list's close box
typed expanded-closed-frmAutocor 2 click 912 154   # the expanded window's close box
look model-window 2 click 300 506  # Model... of the isotropic chart (modal)
typed model-ok-frmAutocor 2 click 498 533
step krig-frmKrig 2 click $tool_krig $band
look grid-dialog 2 click 569 263  # Define.. of the regular grid (modal)
typed grid-ok-frmKrig 2 click 929 441
step kriging-run-frmMapGraphKL 10 click 961 181
# The map window takes the keyboard in its file name box: nothing is typed there.
look map-window-frmMap 2 click $tool_map $band
# Exit hides the map window: the 7 and Enter typed next must not reach its file name box.
step map-exit-frmMapGraphKL 2 click 1013 637
look map-window-again-frmMap 2 click $tool_map $band
step posting-box-frmMapGraphKL 4 click 318 368
look window-map-frmMap 2 menu_window m
step draw-frmMapGraphKL 4 click 927 637
# The map image's close box: the map window comes back with the control it had (Draw), so the
# 7 and Enter typed next never name a new map input file; if they reached the file name box,
# the name of no file is refused and the map stays.
step image-closed-frmMap 2 click 1145 154
typed window-interpolation-frmKrig 2 menu_window i
step cross-validation-frmXValid 10 click 961 285
look saved-frmXValid 3 xdotool key ctrl+s
look window-data-worksheet-frmDataWS 2 menu_window w
look data-exported-frmDataWS 0 export_sheet data.txt
# The map window, its Exit, File > Open of the saved project, the map window again: it must show
# what it showed before (format, variates, grid summary and appearance), not its design texts.
# Nothing was changed since Save, so File > Open must not ask to save.
look map-before-open-frmMap 2 click $tool_map $band
click 1013 637
sleep 1
xdotool key ctrl+o
sleep 2
look open-question 0 true
asked_to_save=0
if xdotool search --onlyvisible --name '^Zequira Query$' >/dev/null; then asked_to_save=1; xdotool key n; fi
sleep 2
look open-dialog 0 true
xdotool type "$trial/work/walker.par"
xdotool key Return
sleep 6
look project-reopened 0 true
look map-after-open-frmMap 2 click $tool_map $band
click 1013 637
sleep 1
# Nonuniform lag classes: the option, Define.., the first cell, then entries typed with Enter
# and with Down.
look variogram-again-frmAutocor 2 click $tool_variogram_z $band
click 305 637
look intervals-frmSemIntervalsWS 2 click 495 637
click 665 319
sleep 0.5
for v in 10 20 30; do xdotool type $v; xdotool key Return; done
for v in 40 50; do xdotool type $v; xdotool key Down; done
look intervals-typed-frmSemIntervalsWS 1 true
look intervals-exported-frmSemIntervalsWS 0 export_sheet intervals.txt

failed=0
title="Walker Lake sample data (Isaaks and Srivastava 1989): V and U in ppm"
if [[ walker.par -nt walker.txt ]] && grep -aqF "$title" walker.par; then
  echo "saved project keeps the data title"
else
  echo "the saved project lost the data title or was not saved" >&2
  failed=1
fi
if grep -aqF "walker.krg" walker.par && ! grep -aqE "(work/7|walker\.krg7|7walker\.krg)" walker.par; then
  echo "saved project keeps the map file name"
else
  echo "the map file name of the saved project changed: a keystroke reached the hidden map window" >&2
  failed=1
fi
# The exported data worksheet (three header rows, then X, Y, V, U, ID) against the sample.
if /usr/bin/python3 - walker.txt data.txt <<'PY'
import sys
def value(text):  # the sample's missing value -99 shows as an empty cell
    return float(text) if text.strip() else -99.0
sample = [l.split("\t") for l in open(sys.argv[1]).read().splitlines()[1:] if l.strip()]
sheet = [l.split("\t") for l in open(sys.argv[2]).read().splitlines()[3:] if l.strip()]
def same(a, b, row):
    # Only the cell clicked before Frequency Z (row 5, column 7) may hold the 7 typed after it.
    extra = [x.strip() for x in b[len(a):]]
    if any(extra) and not (row == 4 and extra == ["", "7"]):
        return False
    return len(b) >= len(a) and all(value(x) == value(y) for x, y in zip(a, b))
ok = len(sample) == len(sheet) and all(same(a, b, i) for i, (a, b) in enumerate(zip(sample, sheet)))
sys.exit(0 if ok else 1)
PY
then
  echo "the data worksheet holds the sample unchanged"
else
  echo "the data worksheet differs from the sample: a keystroke reached it" >&2
  failed=1
fi
# The project holds the map's grid (about 150 KB): a refused map name must not let it go.
if (($(stat -c %s walker.par) > 300000)); then
  echo "saved project holds the map"
else
  echo "the saved project lost the map ($(stat -c %s walker.par) bytes)" >&2
  failed=1
fi
# The map window's panels below the file name box (its format, variates, grid summary and
# appearance), before and after the project was opened again.
before="$(ls "$shots"/*-map-before-open-frmMap.png)" after="$(ls "$shots"/*-map-after-open-frmMap.png)"
convert "$before" -crop 753x390+300+228 +repage "$trial/map-before.png"
convert "$after" -crop 753x390+300+228 +repage "$trial/map-after.png"
if [[ "$(compare -metric AE "$trial/map-before.png" "$trial/map-after.png" null: 2>&1)" == "0" ]]; then
  echo "the map window shows the reopened project's map settings"
else
  echo "the map window changed after the project was opened again: compare $trial/map-before.png and $trial/map-after.png" >&2
  failed=1
fi
if ((asked_to_save)); then
  echo "File > Open asked to save a project that was only looked at since Save" >&2
  failed=1
fi
if [[ -f intervals.txt ]] && [[ "$(tail -n +2 intervals.txt | tr -d '\r' | paste -sd ' ')" == "10 20 30 40 50" ]]; then
  echo "the lag-class worksheet kept every typed entry"
else
  echo "the lag-class worksheet dropped an entry: $(tr '\n' ' ' <intervals.txt 2>/dev/null)" >&2
  failed=1
fi
echo "pictures in $shots"
exit $failed
