#!/usr/bin/env bash
# The desktop game against a bare SDL2 program (bare_sdl.cpp: a vsync window and one text) on one
# virtual display: resident memory, time to the first drawn frame, CPU time of a frame on the
# busiest screen (highscores), and idle CPU on a standing screen. Not run by CI; run it by hand:
#
#   cmake -S . -B build-perf -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-perf
#   bench/desktop/compare.sh [BUILD_DIR [ASSETS_DIR]]   (default: build-perf and assets/ of the sources)
#
# Needs Xvfb (scripts/setup.sh). Prints a table; exits 1 when a target is missed, 2 when it cannot
# measure. Targets: memory at most 30 MB above the bare program, first frame at most 1.3 x its
# time, a frame at most 2 x its frame, the game's standing screen under 5 % of one core.
# Frame times are process CPU time around draw + present (the GL driver's threads included).
set -euo pipefail

src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$src/build-perf}" && pwd)
assets=$(cd "${2:-$src/assets}" && pwd)
game=$build/app/morvane
bare=$build/bench/desktop/morvane_bare_sdl
for b in "$game" "$bare"; do [ -x "$b" ] || { echo "compare.sh: $b not built" >&2; exit 2; }; done

work=$(mktemp -d)
pids=()
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 150 250); do [ -e "/tmp/.X$n-lock" ] || { disp=":$n"; break; }; done
Xvfb "$disp" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=("$!")
for _ in $(seq 50); do xdpyinfo -display "$disp" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$disp SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$work/config
mkdir -p "$work/data"
# A returning player, so no first-time screens come between start and the screen measured.
printf '{"extplyer":1,"insViewed":1,"timeBarView":1,"ultraViewed":1}\n' >"$work/data/mrvApp.json"

# shellcheck disable=SC2034  # used through namerefs
cmd_bare=("$bare")
# shellcheck disable=SC2034
cmd_game=("$game" --data-dir "$work/data" --assets "$assets" --show highscores)

field() { sed -n "s/.*\"$2\": *\([-0-9.eE+]*\).*/\1/p" "$1"; }
median() { sort -g | awk '{v[NR] = $1} END {printf "%.0f", v[int((NR + 1) / 2)]}'; }

# Runs NAME with --frame-stats for SECONDS of drawing; with a third argument, also keeps VmRSS
# (kB) after 3 s in $work/NAME.rss.
stats_run() {
  local name=$1 seconds=$2 out=$work/$1.json
  local -n cmd=cmd_$name
  rm -f "$out"
  "${cmd[@]}" --frame-stats "$out" --frame-stats-seconds "$seconds" >>"$work/$name.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  if [ $# -gt 2 ]; then
    sleep 3
    awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" >"$work/$name.rss"
  fi
  wait "$pid" || { echo "compare.sh: $name failed" >&2; cat "$work/$name.log" >&2; exit 2; }
  [ -s "$out" ] || { echo "compare.sh: $name wrote no frame stats" >&2; exit 2; }
}

# CPU use of NAME's standing screen: utime + stime over 5 s, after 3 s to settle; % of one core.
idle_run() {
  local name=$1
  local -n cmd=cmd_$name
  "${cmd[@]}" >>"$work/$name.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  sleep 3
  local a b
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 5
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v a="$a" -v b="$b" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.1f", (b - a) / hz / 5 * 100}'
}

# Whether vsync paces the display: the bare program drawing as fast as it is let.
"$bare" --uncapped --frame-stats "$work/uncapped.json" --frame-stats-seconds 2 >>"$work/bare.log" 2>&1
vsync_fps=$(awk -v f="$(field "$work/uncapped.json" frames)" 'BEGIN {printf "%.0f", f / 2}')

for name in bare game; do
  stats_run "$name" 6 rss
  cp "$work/$name.json" "$work/$name.main.json"
  field "$work/$name.json" first_frame_ms >"$work/$name.first"
done
for _ in 1 2 3 4 5 6; do
  for name in bare game; do
    stats_run "$name" 0.3
    field "$work/$name.json" first_frame_ms >>"$work/$name.first"
  done
done
idle_bare=$(idle_run bare)
idle_game=$(idle_run game)

mb() { awk '{printf "%.1f", $1 / 1024}' "$work/$1.rss"; }
rss_bare=$(mb bare) rss_game=$(mb game)
first_bare=$(median <"$work/bare.first") first_game=$(median <"$work/game.first")
frame_bare=$(field "$work/bare.main.json" frame_cpu_mean_ms) frame_game=$(field "$work/game.main.json" frame_cpu_mean_ms)
p95_bare=$(field "$work/bare.main.json" frame_cpu_p95_ms) p95_game=$(field "$work/game.main.json" frame_cpu_p95_ms)

missed=0
row() {  # label bare game verdict-expression target
  local ok
  ok=$(awk "BEGIN {print ($4) ? \"ok\" : \"MISSED\"}")
  [ "$ok" = ok ] || missed=1
  printf '%-30s %10s %10s   %-16s %s\n' "$1" "$2" "$3" "$5" "$ok"
}
printf '%-30s %10s %10s   %-16s\n' "" bare game target
row "resident memory (MB, at 3 s)" "$rss_bare" "$rss_game" "$rss_game <= $rss_bare + 30" "<= bare + 30"
row "first drawn frame (ms, median)" "$first_bare" "$first_game" "$first_game <= 1.3 * $first_bare" "<= 1.3 x bare"
row "frame CPU, mean (ms)" "$(printf %.2f "$frame_bare")" "$(printf %.2f "$frame_game")" \
  "$frame_game <= 2 * $frame_bare" "<= 2 x bare"
printf '%-30s %10.2f %10.2f\n' "frame CPU, p95 (ms)" "$p95_bare" "$p95_game"
row "idle CPU (% of one core)" "$idle_bare" "$idle_game" "$idle_game < 5" "game < 5"
echo "game screen: highscores; bare draws every 1/30 s; uncapped, vsync paces this display at ${vsync_fps} fps"
exit $missed
