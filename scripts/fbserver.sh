#!/usr/bin/env bash
# A private Firebird server on loopback for the network-mode tests, run by hand (no systemd).
#   fbserver.sh start DIR   -> prints "PORT"; DIR holds its configuration, security database and log
#   fbserver.sh stop DIR
set -euo pipefail
cmd=$1; root=$2
FBLIB=/usr/lib/x86_64-linux-gnu/firebird/3.0
password=${CORVANE_TEST_SERVER_PASSWORD:-rivenlode}

free_port() {
    local p
    for p in 3050 $(seq 30550 30650); do
        if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; then echo $p; return; fi
    done
    return 1
}

case $cmd in
start)
    mkdir -p "$root/lock"
    port=$(free_port)
    for f in plugins intl firebird.msg plugins.conf fbintl.conf; do ln -sfn "$FBLIB/$f" "$root/$f" 2>/dev/null || true; done
    cp /var/lib/firebird/3.0/system/security3.fdb "$root/security3.fdb"
    chmod 600 "$root/security3.fdb"
    cat > "$root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
ServerMode = Super
UdfAccess = None
CONF
    printf 'security.db = %s/security3.fdb\n' "$root" > "$root/databases.conf"
    export FIREBIRD=$root FIREBIRD_LOCK=$root/lock
    echo "create or alter user SYSDBA password '$password' using plugin Srp; commit;" \
        | isql-fb -q -user SYSDBA "$root/security3.fdb" >/dev/null
    nohup /usr/sbin/firebird >"$root/server.log" 2>&1 &
    echo $! > "$root/server.pid"
    for _ in $(seq 1 100); do
        (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && { echo "$port"; exit 0; }
        sleep 0.1
    done
    echo "servidor Firebird não respondeu na porta $port" >&2; exit 1
    ;;
stop)
    [ -f "$root/server.pid" ] && kill "$(cat "$root/server.pid")" 2>/dev/null || true
    rm -f "$root/server.pid"
    ;;
esac
