#!/usr/bin/env bash
# The Firebird server on loopback for the network-mode tests, run by hand (no systemd).
#   eval "$(fbserver.sh start STATEDIR)"  -> exports CORVANE_TEST_SERVER and CORVANE_DB_PASSWORD
#   fbserver.sh stop STATEDIR             -> stops the server if this script started it
# Debian's package sets a random administrator password at install and keeps it in
# /etc/firebird/3.0/SYSDBA.password; the tests connect with it.
# FBSERVER_PORT: the port; a server already listening there is used as it is. Without it the
# script starts a server of its own on a free port (a shop's server on 3050, or another test
# run's, is never used), and a second start on the same STATEDIR uses the one it started.
# FBSERVER_NETNS=NAME (root only): the server runs in a network namespace of that name, reached
# over a virtual cable, with the dead-peer settings docs/OPERATIONS.md gives a firm's server (they are
# the namespace's own; the machine's stay as they are); start then exports
# CORVANE_TEST_SERVER_NETNS instead of CORVANE_TEST_SERVER.
set -euo pipefail
cmd=$1; state=$2
port=${FBSERVER_PORT:-}
netns=${FBSERVER_NETNS:-}
address=127.0.0.1
if [ -n "$netns" ]; then
    # A /30 of 10/8 picked by the name, so two namespaces on one machine do not collide.
    sum=$(printf %s "$netns" | cksum | cut -d' ' -f1)
    net=10.$((sum % 250 + 1)).$((sum / 250 % 64 * 4))
    address=$net.2
fi
listening() { (exec 3<>"/dev/tcp/$address/$port") 2>/dev/null; }
# A login through the services manager: the server answers the wire protocol and reads its
# security database. A port that listens is not enough: on a busy machine the server's first
# attachments came before it served them and the client read "connection rejected by remote
# interface".
attaches() {
    fbsvcmgr "$address/$port:service_mgr" -user SYSDBA -password "$ISC_PASSWORD" \
        -info_server_version >/dev/null 2>&1
}

# The namespace, its cable to this one and the settings of docs/OPERATIONS.md inside it.
namespace() {
    local host=fbv$((sum % 100000))h ns=fbv$((sum % 100000))n
    ip netns add "$netns"
    echo "$netns" > "$state/netns"
    ip link add "$host" type veth peer name "$ns"
    ip link set "$ns" netns "$netns"
    ip addr add "$net.1/30" dev "$host"
    ip link set "$host" up
    ip netns exec "$netns" ip addr add "$net.2/30" dev "$ns"
    ip netns exec "$netns" ip link set "$ns" up
    ip netns exec "$netns" ip link set lo up
    ip netns exec "$netns" sysctl -q -w net.ipv4.tcp_keepalive_time=10 \
        net.ipv4.tcp_keepalive_intvl=5 net.ipv4.tcp_keepalive_probes=3 net.ipv4.tcp_retries2=5
}
# Running and not a zombie (an orphan whose exit nobody collected still answers kill -0).
alive() {
    local st
    st=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    st=${st##*) }
    [ "${st%% *}" != Z ]
}

# The port listens through a socket of process $1: two starts may pick one port at once, and the
# one whose server lost it must not take the other's for its own.
owns() {
    local hex inode
    hex=$(printf '%04X' "$port")
    while read -r inode; do
        [ -n "$(find "/proc/$1/fd" -lname "socket:\[$inode\]" 2>/dev/null | head -n 1)" ] &&
            return 0
    done < <(awk -v p=":$hex" '$4 == "0A" && substr($2, length($2) - 4) == p { print $10 }' \
        "/proc/$1/net/tcp" "/proc/$1/net/tcp6" 2>/dev/null)
    return 1
}

# The server's own settings folder: the installation's folder (messages, plugins, character
# sets, databases.conf) linked entry by entry, with a firebird.conf of its own that adds the port
# and names a copy of the security database (same users and password). On loopback it also
# sends dummy packets to a silent client, so a workstation whose link died mid-sale has its
# transaction and locks dropped without waiting two hours under the machine's own keep-alive;
# the namespace's server has the keep-alive of docs/OPERATIONS.md instead, which dummy packets would only
# delay (from the first one the system's retransmission limit applies). Nothing of the
# installation changes.
settings() {
    local dir=$1 root="" secdb=/var/lib/firebird/3.0/system/security3.fdb entry
    for entry in /usr/lib/*/firebird/3.0; do [ -f "$entry/firebird.msg" ] && root=$entry && break; done
    [ -n "$root" ] || { echo "A pasta do Firebird 3 não foi encontrada em /usr/lib" >&2; exit 1; }
    rm -rf "$dir"
    mkdir -p "$dir"
    for entry in "$root"/*; do
        case ${entry##*/} in
        firebird.conf) ;;
        intl) cp -rL "$entry" "$dir/" ;;  # through a link the server finds no character set
        *) ln -s "$entry" "$dir/" ;;
        esac
    done
    {
        # The engine takes a setting's first line: the installation's own address, port and
        # dummy packets (a firm's server set up on this machine changes them) give way to this
        # server's. In its namespace the server is reached over the cable.
        grep -Ev '^[[:space:]]*(RemoteBindAddress|RemoteServicePort|DummyPacketInterval)' \
            "$root/firebird.conf"
        printf '\n# fbserver.sh\nRemoteBindAddress = %s\nRemoteServicePort = %s\n' "$address" "$port"
        [ -n "$netns" ] || printf 'DummyPacketInterval = 20\n'
        # A copy of its own, named outright: a server holds its security database alone, so one
        # another folder's server has open would refuse every login here.
        printf 'SecurityDatabase = %s\n' "$dir/security3.fdb"
    } >"$dir/firebird.conf"
    cp "$secdb" "$dir/security3.fdb"
}

case $cmd in
start)
    mkdir -p "$state"
    ISC_PASSWORD=""
    # shellcheck disable=SC1091
    . /etc/firebird/3.0/SYSDBA.password
    if [ -n "$netns" ] && [ ! -f "$state/netns" ]; then namespace; fi
    # The server this folder started and still runs is used again.
    if [ -z "$port" ] && [ -f "$state/server.pid" ] && [ -f "$state/port" ] &&
        alive "$(cat "$state/server.pid")"; then
        port=$(cat "$state/port")
    fi
    # Our own server: with no port asked, one nothing listens on. Two runs may pick the same
    # port at once; the one whose server did not get it (another listens there) tries another.
    propria=0
    [ -n "$port" ] || propria=1
    for _ in $(seq 1 20); do
        if ((propria)) && [ -n "$netns" ]; then
            port=3050  # the namespace's own address: nothing else listens there
        elif ((propria)); then
            port=$((30500 + RANDOM % 2000))
            listening && continue
        fi
        listening && break
        settings "$state/firebird"
        run=()
        [ -z "$netns" ] || run=(ip netns exec "$netns")
        FIREBIRD="$state/firebird" nohup "${run[@]}" /usr/sbin/firebird >"$state/server.log" 2>&1 &
        pid=$!
        echo "$pid" > "$state/server.pid"
        echo "$port" > "$state/port"
        # Its own socket must listen: another run's server may have taken the port meanwhile. A
        # busy machine may take long to start it: FBSERVER_START_WAIT seconds, 120 by default.
        prazo=$((SECONDS + ${FBSERVER_START_WAIT:-120}))
        until owns "$pid" || ! alive "$pid" || ((SECONDS > prazo)); do
            # Another server listens there: this one never gets the port (it does not end).
            listening && ! owns "$pid" && break
            sleep 0.1
        done
        if alive "$pid" && owns "$pid"; then
            until attaches || ! alive "$pid" || ((SECONDS > prazo)); do sleep 0.5; done
            if alive "$pid" && attaches; then break; fi
            kill -KILL "$pid" 2>/dev/null || true
            rm -f "$state/server.pid" "$state/port"
            echo "O servidor Firebird da porta $port não aceitou conexões" >&2
            exit 1
        fi
        kill -KILL "$pid" 2>/dev/null || true
        rm -f "$state/server.pid" "$state/port"
        ((propria)) || { echo "O servidor Firebird não respondeu na porta $port" >&2; exit 1; }
    done
    listening || { echo "O servidor Firebird não respondeu na porta $port" >&2; exit 1; }
    printf 'export CORVANE_TEST_SERVER%s=%s/%s\nexport CORVANE_DB_PASSWORD=%q\n' \
        "${netns:+_NETNS}" "$address" "$port" "$ISC_PASSWORD"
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
    # Deleting the namespace takes its end of the cable, and so the cable, with it.
    if [ -f "$state/netns" ]; then
        ip netns del "$(cat "$state/netns")" 2>/dev/null || true
        rm -f "$state/netns"
    fi
    ;;
esac
