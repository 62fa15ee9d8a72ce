#!/usr/bin/env bash
# The score server under load on loopback, in one go: 1,000,000 players on SQLite and on
# PostgreSQL, the top-30 world list and the post, next to Redis answering the same read
# (ZREVRANGE 0 29 WITHSCORES) and write (ZADD) on a sorted set of as many members.
#
#   bench/score/run.sh [PLAYERS] [SECONDS] [CONNECTIONS]
#
# Everything runs in a temporary folder and on free ports; PostgreSQL runs as the user
# glacier-pg when this runs as root. Results: requests a second, p50 and p99 in milliseconds.
set -euo pipefail
cd "$(dirname "$0")/../.."
PLAYERS="${1:-1000000}"
SECONDS_EACH="${2:-10}"
CONNECTIONS="${3:-32}"
BUILD_DIR="${BUILD_DIR:-build}"
scripts/install-deps
cmake -S . -B "$BUILD_DIR" >/dev/null
cmake --build "$BUILD_DIR" -j 4 --target glacier-score-server score_load score_seed >/dev/null

SERVER="$BUILD_DIR/server/score/glacier-score-server"
LOAD="$BUILD_DIR/bench/score/score_load"
SEED="$BUILD_DIR/bench/score/score_seed"
WORK="$(mktemp -d /tmp/glacier-score-bench-XXXXXX)"
PIDS=()
PG_STOP=""
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  if [ -n "$PG_STOP" ]; then eval "$PG_STOP" >/dev/null 2>&1 || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null ||
              echo $((20000 + RANDOM % 20000)); }

PORT=""
start_server() {  # $1 = database URL; sets PORT
  local log="$WORK/server-$RANDOM.log"
  # Its log of one line a request goes to a file, as it would in production.
  "$SERVER" --port 0 --db "$1" --threads "$CONNECTIONS" --rate-limit 0 >/dev/null 2>"$log" </dev/null &
  PIDS+=($!)
  for _ in $(seq 200); do
    if grep -q "serving" "$log" 2>/dev/null; then PORT="$(grep -o '127.0.0.1:[0-9]*' "$log" | head -1 | cut -d: -f2)"; return; fi
    sleep 0.05
  done
  echo "score server did not start:" >&2; cat "$log" >&2; exit 1
}

declare -A RATE P50 P99
measure() {  # $1 = label, then score_load flags
  local label="$1"; shift
  read -r rate p50 p99 errors < <("$LOAD" --connections "$CONNECTIONS" --seconds "$SECONDS_EACH" --threads 2 \
                                          --players "$PLAYERS" "$@")
  RATE[$label]=$rate P50[$label]=$p50 P99[$label]=$p99
  printf '  %-24s %10.0f req/s   p50 %7.3f ms   p99 %7.3f ms   errors %s\n' "$label" "$rate" "$p50" "$p99" "$errors"
}

echo "players $PLAYERS, $CONNECTIONS connections, ${SECONDS_EACH}s a measurement, $(nproc) cores"

# Redis: a sorted set of as many members, filled through the pipe protocol.
REDIS_PORT="$(free_port)"
redis-server --port "$REDIS_PORT" --bind 127.0.0.1 --save '' --appendonly no --dir "$WORK" \
  --daemonize no >"$WORK/redis.log" 2>&1 </dev/null &
PIDS+=($!)
for _ in $(seq 100); do redis-cli -p "$REDIS_PORT" ping >/dev/null 2>&1 && break; sleep 0.05; done
awk -v n="$PLAYERS" 'BEGIN { srand(7); for (i = 0; i < n; i++) { m = "p" i; s = int(rand() * 2000000);
  printf "*4\r\n$4\r\nZADD\r\n$6\r\nscores\r\n$%d\r\n%d\r\n$%d\r\n%s\r\n", length(s ""), s, length(m), m } }' |
  redis-cli -p "$REDIS_PORT" --pipe >/dev/null
echo "redis: $(redis-cli -p "$REDIS_PORT" zcard scores) members"
measure redis-top30 --target redis --port "$REDIS_PORT" --kind top
measure redis-zadd --target redis --port "$REDIS_PORT" --kind post

# SQLite.
"$SEED" --db "sqlite:$WORK/scores.db" --players "$PLAYERS" >/dev/null
start_server "sqlite:$WORK/scores.db"
echo "sqlite: seeded"
measure sqlite-top30 --target http --port "$PORT" --kind top
measure sqlite-post --target http --port "$PORT" --kind post

# PostgreSQL: a cluster of its own.
PGBIN="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"
AS=""
if [ "$(id -u)" -eq 0 ]; then
  id -u glacier-pg >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin glacier-pg
  chown glacier-pg "$WORK"
  AS="runuser -u glacier-pg --"
fi
$AS "$PGBIN/initdb" -D "$WORK/pg" -U glacier -A trust -E UTF8 --locale=C >/dev/null
PG_PORT="$(free_port)"
$AS "$PGBIN/pg_ctl" -D "$WORK/pg" -l "$WORK/pg.log" -w start \
  -o "-c listen_addresses=127.0.0.1 -c port=$PG_PORT -c unix_socket_directories=$WORK -c max_connections=300 -c shared_buffers=256MB -c synchronous_commit=off" >/dev/null
PG_STOP="$AS $PGBIN/pg_ctl -D $WORK/pg -m fast -w stop"
PGURL="postgresql://glacier@127.0.0.1:$PG_PORT/postgres"
"$SEED" --db "$PGURL" --players "$PLAYERS" >/dev/null
start_server "$PGURL"
echo "postgresql: seeded"
measure postgres-top30 --target http --port "$PORT" --kind top
measure postgres-post --target http --port "$PORT" --kind post

echo
echo "ratios to Redis (requests a second):"
for k in sqlite postgres; do
  awk -v a="${RATE[$k-top30]}" -v b="${RATE[redis-top30]}" -v c="${RATE[$k-post]}" -v d="${RATE[redis-zadd]}" -v k="$k" \
    'BEGIN { printf "  %-9s top-30 %.2f x   post %.2f x\n", k, a / b, c / d }'
done
