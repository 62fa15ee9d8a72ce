#!/usr/bin/env bash
# Durability of the saved game: kills the game (headless, autoplay) with SIGKILL at random moments,
# inside its syncs and in the middle of its writes, RUNS times, and after every kill checks that
# the store opens, passes SQLite's integrity check, verifies (no value reads as foreign) and that
# no count or best score ever went down. Then a disk-full and a read-only variant: saves refused
# for the first part of a game must all land once space or permission returns.
#
#   bench/durability/run.sh [RUNS]     (default 200; BUILD_DIR names the build, default build)
#
# The faults come from a small LD_PRELOAD shim (faults.c, built here with cc): no debugger, no
# tracer, no root, and the kill lands exactly inside fsync/fdatasync or a torn write.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
RUNS=${1:-200}
GAME=${GAME:-${BUILD_DIR:-$root/build}/src/app/glacier}
[ -x "$GAME" ] || { echo "durability: no game binary at $GAME (build first)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/glacier-durability.XXXXXX")
trap 'rm -rf "$work"' EXIT
cc -shared -fPIC -O2 -o "$work/faults.so" "$here/faults.c" -ldl

export XDG_DATA_HOME="$work/xdg" GLACIER_DESKTOP_REMINDERS=no SDL_AUDIODRIVER=dummy
export GLACIER_SCORE_SERVER_BASE_ADDRESS=http://127.0.0.1:9 GLACIER_GEOCODING_SERVICE_ADDRESS=http://127.0.0.1:9
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER GLACIER_SETTINGS
common=(--headless --device-id dur4bility --device-language English --clock 2026-03-07T09:30:00)

# Prints "coins best keys boards starts" as the game loads them from store $1; fails when the store
# does not open, fails SQLite's integrity check, or its progress did not verify.
load() {
    local store=$1
    python3 - "$store" <<'PY' || return 1
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
ok = db.execute("PRAGMA integrity_check").fetchone()[0]
if ok != "ok":
    sys.exit("integrity check: " + ok)
PY
    "$GAME" "${common[@]}" --frames 1 --store "$store" --dump-state "$work/check.json" >"$work/check.out" 2>&1 || {
        echo "the store $store does not open:" >&2; cat "$work/check.out" >&2; return 1; }
    python3 - "$work/check.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
if s["keyChangedAtStart"]:
    sys.exit("the saved values no longer verify")
print(s["totalCoin"], int(s["totalScore"]), s["totalKey"], s["totalSkis"], s["totalUseGame"])
PY
}

# --- Kills -------------------------------------------------------------------------------------
store="$work/kill.db"
read -r coins best keys boards starts < <(load "$store")
killed=0 byshim=0 random=0 insync=0 torn=0 survived=0 start=$(date +%s)
for ((i = 1; i <= RUNS; i++)); do
    mode=$((RANDOM % 3))
    env=(GLACIER_FAULT_MARK="$work/mark")
    rm -f "$work/mark"
    case $mode in
        0) random=$((random + 1)) ;;
        1) insync=$((insync + 1))
           env+=(LD_PRELOAD="$work/faults.so" GLACIER_FAULT_KILL_SYNC=$((1 + RANDOM % 12))
                GLACIER_FAULT_KILL_PHASE=$([ $((RANDOM % 2)) = 0 ] && echo before || echo after)) ;;
        2) torn=$((torn + 1))
           env+=(LD_PRELOAD="$work/faults.so" GLACIER_FAULT_KILL_WRITE=$((1 + RANDOM % 40))) ;;
    esac
    status=0
    if [ "$mode" = 0 ]; then
        # A random moment from 0.05 s to 1.55 s into the game.
        env "${env[@]}" "$GAME" "${common[@]}" --autoplay --frames 400000 --store "$store" >/dev/null 2>&1 &
        pid=$!
        sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.3f", 0.05 + (r % 1500) / 1000 }')"
        kill -9 "$pid" 2>/dev/null || true
        { wait "$pid"; } 2>/dev/null || status=$?
    else
        # The shim's own kill, at its sync or write; 4 s at most, should that never come.
        { timeout -s KILL 4 env "${env[@]}" "$GAME" "${common[@]}" --autoplay --frames 400000 --store "$store" \
              >/dev/null 2>&1; } 2>/dev/null || status=$?
    fi
    if [ "$status" = 137 ]; then killed=$((killed + 1)); else survived=$((survived + 1)); fi
    [ -e "$work/mark" ] && byshim=$((byshim + 1))
    read -r c b k s n < <(load "$store") || { echo "durability: run $i (mode $mode): the store is broken" >&2; exit 1; }
    if ((c < coins || b < best || n < starts)); then
        echo "durability: run $i (mode $mode) went back: coins $coins -> $c, best $best -> $b, starts $starts -> $n" >&2
        exit 1
    fi
    coins=$c best=$b starts=$n
done
echo "kills: $RUNS runs ($random at random moments, $insync inside a sync, $torn mid-write), $killed died by SIGKILL" \
     "($byshim of them inside a sync or write), $survived ended first; the store opened and verified every time, nothing went down" \
     "(coins $coins, best $best, starts $starts) in $(($(date +%s) - start)) s"

# --- Saves refused, then taken -----------------------------------------------------------------
# The game plays 40,000 frames; from 0.1 s to 0.9 s into it the device refuses every write to the
# store (ENOSPC for a full disk, EROFS for a read-only one). At the end every value must be on
# disk: the store then loads what the game ended with, and the game exits 0 (not 4).
refused() {
    local what=$1 var=$2 store="$work/$1.db" flag="$work/$1.flag"
    rm -f "$store"* "$work/mark"
    "$GAME" "${common[@]}" --frames 5 --store "$store" >/dev/null 2>&1  # a store with a first start
    env LD_PRELOAD="$work/faults.so" "$var=$flag" GLACIER_FAULT_MARK="$work/mark" "$GAME" "${common[@]}" --autoplay \
        --frames 40000 --store "$store" --dump-state "$work/$what.json" >"$work/$what.out" 2>"$work/$what.err" &
    local pid=$! status=0
    sleep 0.1
    touch "$flag"
    sleep 0.8
    rm -f "$flag"
    wait "$pid" || status=$?
    [ "$status" = 0 ] || { echo "durability: $what: the game exited $status" >&2; cat "$work/$what.err" >&2; exit 1; }
    local ended
    ended=$(python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); print(s["totalCoin"], int(s["totalScore"]))' "$work/$what.json")
    read -r c b _ _ _ < <(load "$store")
    [ "$ended" = "$c $b" ] || { echo "durability: $what: the game ended with $ended, the store holds $c $b" >&2; exit 1; }
    echo "$what: writes refused for 0.8 s ($([ -e "$work/mark" ] && echo "the game met the refusal" || echo "no save came in that time")), then taken:" \
         "the store holds what the game ended with (coins $c, best $b), exit 0"
}
refused disk-full GLACIER_FAULT_FULL
refused read-only GLACIER_FAULT_READONLY
