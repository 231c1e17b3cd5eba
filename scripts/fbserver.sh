#!/usr/bin/env bash
# The Firebird server on loopback for the network-mode tests, run by hand (no systemd).
#   eval "$(fbserver.sh start STATEDIR)"  -> exports CORVANE_TEST_SERVER and CORVANE_DB_PASSWORD
#   fbserver.sh stop STATEDIR             -> stops the server if this script started it
# Debian's package sets a random administrator password at install and keeps it in
# /etc/firebird/3.0/SYSDBA.password; the tests connect with it.
set -euo pipefail
cmd=$1; state=$2
port=3050
listening() { (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; }
# Running and not a zombie (an orphan whose exit nobody collected still answers kill -0).
alive() {
    local st
    st=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    st=${st##*) }
    [ "${st%% *}" != Z ]
}

case $cmd in
start)
    mkdir -p "$state"
    ISC_PASSWORD=""
    # shellcheck disable=SC1091
    . /etc/firebird/3.0/SYSDBA.password
    if ! listening; then
        nohup /usr/sbin/firebird >"$state/server.log" 2>&1 &
        echo $! > "$state/server.pid"
        for _ in $(seq 1 100); do listening && break; sleep 0.1; done
        listening || { echo "O servidor Firebird não respondeu na porta $port" >&2; exit 1; }
    fi
    printf 'export CORVANE_TEST_SERVER=127.0.0.1/%s\nexport CORVANE_DB_PASSWORD=%q\n' "$port" "$ISC_PASSWORD"
    ;;
stop)
    if [ -f "$state/server.pid" ]; then
        pid=$(cat "$state/server.pid")
        # A server that ignores SIGTERM would keep the port for the next run: wait for it to end
        # (FBSERVER_STOP_WAIT seconds, 10 by default), then kill it.
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 $((${FBSERVER_STOP_WAIT:-10} * 10))); do alive "$pid" || break; sleep 0.1; done
        if alive "$pid"; then
            kill -KILL "$pid" 2>/dev/null || true
            for _ in $(seq 1 50); do alive "$pid" || break; sleep 0.1; done
        fi
        if alive "$pid"; then echo "O servidor Firebird ($pid) não terminou" >&2; exit 1; fi
        rm -f "$state/server.pid"
    fi
    ;;
esac
