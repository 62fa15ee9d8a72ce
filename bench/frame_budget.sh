#!/usr/bin/env bash
# The frame budget in one go, pinned to two cores (CORES, default 2,3) with two llvmpipe threads:
# the game's logic per frame (warm, and with the caches flooded between frames), its allocations
# per frame, a run's end saving to a real store file, the renderer's busy scene (its kernel
# share) and the run's frame at 480 x 800 and 720 x 1280, and the windowed game on the offscreen driver and on X11
# (Xvfb) at 480 x 800 and 720 x 1280 (start-up, fps, late frames, frame and logic percentiles). The
# start-up lines give the moment the main page is first shown (and takes taps) after the launch, the
# loading scene's own scripted time, what came on top of it, and the milestones before the first frame.
#
#   bench/frame_budget.sh [BUILD_DIR]      FRAMES=3600 CORES=2,3 override the defaults
#
# Mesa keeps the programs it compiled in its shader cache (~/.cache/mesa_shader_cache), so a second
# launch compiles little; COLD=1 gives each windowed run an empty cache, as on a first launch.
set -uo pipefail
BUILD=${1:-build}
CORES=${CORES:-2,3}
FRAMES=${FRAMES:-3600}
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=$(mktemp -d /tmp/glacier-frame-budget.XXXXXX)
pin() { taskset -c "$CORES" "$@"; }
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2

echo "== machine: $(nproc) cores; $(uptime)"
echo "== logic, allocations and saves"
pin "$BUILD/bench/track/track_autoplay_bench" --benchmark_counters_tabular=true
pin "$BUILD/bench/gameover/game_loop_bench" --benchmark_counters_tabular=true
echo "== the busy scene (its kernel share) and the run's frame drawn at both sizes (cpu_ms: processor time per frame)"
# Each in a process of its own: the busy scene's kernel share depends on what the heap went through.
SDL_VIDEODRIVER=offscreen pin "$BUILD/bench/render/render_bench" --benchmark_filter=Busy --benchmark_min_time=2 --benchmark_counters_tabular=true
SDL_VIDEODRIVER=offscreen pin "$BUILD/bench/render/render_bench" --benchmark_filter=AtSize --benchmark_min_time=2 --benchmark_counters_tabular=true

echo "== the windowed game (autoplay, $FRAMES frames)"
for size in 480x800 720x1280; do
  for driver in offscreen x11; do
    data="$OUT/data-$driver-$size"
    mkdir -p "$data"
    if [ "${COLD:-0}" = 1 ]; then export XDG_CACHE_HOME="$data/cache"; fi
    stats="$OUT/$driver-$size.csv"
    # launch.py names the moment of the launch, so start-up counts loading and linking the program too.
    cmd=(python3 "$HERE/frame/launch.py" "$BUILD/src/app/glacier" --autoplay --seed 5 --frames "$FRAMES" --window "$size" --frame-stats "$stats")
    if [ "$driver" = offscreen ]; then
      XDG_DATA_HOME="$data" SDL_VIDEODRIVER=offscreen pin "${cmd[@]}" > /dev/null 2>&1
    elif command -v xvfb-run > /dev/null; then
      XDG_DATA_HOME="$data" SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 ${size}x24" taskset -c "$CORES" "${cmd[@]}" > /dev/null 2>&1
    else
      echo "(no xvfb-run: X11 skipped)"; continue
    fi
    python3 "$HERE/frame/frame_stats.py" "$stats" "$driver $size"
  done
done
echo "== load at the end: $(uptime)"
rm -rf "$OUT"
