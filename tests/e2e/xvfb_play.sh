#!/usr/bin/env bash
# End to end: the real program in a real window on a virtual display. Start, Play, the first
# question, a tap on an answer; a screenshot of each step is kept in the build's test artifacts.
# usage: xvfb_play.sh MORVANE_BINARY ASSETS_DIR ARTIFACT_DIR
set -euo pipefail
bin=$1 assets=$2 out=$3
mkdir -p "$out"
work=$(mktemp -d)
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number: the first without a lock file.
for n in $(seq 90 140); do [ -e "/tmp/.X$n-lock" ] || { disp=":$n"; break; }; done
Xvfb "$disp" -screen 0 600x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdpyinfo -display "$disp" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$disp SDL_AUDIODRIVER=dummy

# A returning player, so Start shows at once on the instructions.
mkdir -p "$work/data"
printf '{"extplyer":1,"insViewed":1,"timeBarView":1,"ultraViewed":1}\n' >"$work/data/mrvApp.json"
XDG_CONFIG_HOME="$work/config" "$bin" --data-dir "$work/data" --assets "$assets" >"$work/game.log" 2>&1 &
game=$!

win=""
for _ in $(seq 100); do win=$(xdotool search --name '^Morvane$' 2>/dev/null | head -1) && [ -n "$win" ] && break; sleep 0.1; done
[ -n "$win" ] || { echo "no game window"; cat "$work/game.log"; exit 1; }

shot() { import -display "$disp" -window root "$out/$1.png"; }
log="$work/data/analytics.jsonl"
# Waits until the analytics log holds a screen view.
wait_view() {
  for _ in $(seq 300); do grep -q "\"screen\":\"$1\"" "$log" 2>/dev/null && return 0; sleep 0.1; done
  echo "screen view '$1' never came"; cat "$work/game.log"; exit 1
}
# Clicks at a point of the 480 x 800 stage; the window opens at the stage's size.
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }

wait_view Splashscreen
sleep 0.5
shot 1-home
click 240 343
wait_view Instructions
sleep 0.5
click 240 720
wait_view "Gameplay: Answers Main"
sleep 0.5
shot 2-question
click 125 450
for _ in $(seq 100); do grep -qE '"screen":"Gameplay: (Correct|Incorrect) Answer"' "$log" && break; sleep 0.1; done
grep -qE '"screen":"Gameplay: (Correct|Incorrect) Answer"' "$log" || { echo "the tap was not taken"; exit 1; }
sleep 0.3
shot 3-answered
kill -0 "$game" || { echo "the game died"; cat "$work/game.log"; exit 1; }
echo "end to end: home, question and answer screens in $out"
