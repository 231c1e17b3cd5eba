#!/usr/bin/env bash
# fbserver.sh stop against a server that ignores SIGTERM: it must not return while the process
# lives, and must end it with SIGKILL.
set -u
script=$1
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
bash -c 'trap "" TERM; exec sleep 300' &
pid=$!
# The signal must reach it only once it ignores SIGTERM, i.e. once it runs sleep.
for _ in $(seq 1 100); do [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = sleep ] && break; sleep 0.05; done
echo "$pid" > "$state/server.pid"
FBSERVER_STOP_WAIT=1 bash "$script" stop "$state" || { echo "stop falhou"; exit 1; }
st=$(cat "/proc/$pid/stat" 2>/dev/null || true)
st=${st##*) }
if [ -n "$st" ] && [ "${st%% *}" != Z ]; then echo "o servidor continua vivo"; kill -KILL "$pid"; exit 1; fi
wait "$pid"
rc=$?
[ "$rc" -eq 137 ] || { echo "o servidor terminou com $rc, não por SIGKILL"; exit 1; }
[ ! -e "$state/server.pid" ] || { echo "server.pid ficou"; exit 1; }
echo ok
