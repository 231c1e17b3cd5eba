#!/usr/bin/env bash
# Builds Corvane and runs the whole test suite. Installs what it needs on a fresh Debian 12 and
# starts (and stops) the Firebird server on loopback for the network-mode tests.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh

# The engine's shared lock files live in a folder of this run's own: a process killed while it
# held one of their mutexes (the crash tests kill at any moment, and so may a developer) must
# not hang every later run on the machine. The loopback server shares it.
export FIREBIRD_LOCK
FIREBIRD_LOCK=$(mktemp -d /tmp/corvane-fblock.XXXXXX)
server_dir=$(mktemp -d /tmp/corvane-fbserver.XXXXXX)
netns_dir=$(mktemp -d /tmp/corvane-fbserver-netns.XXXXXX)
cleanup() {
    scripts/fbserver.sh stop "$server_dir"
    FBSERVER_NETNS=x scripts/fbserver.sh stop "$netns_dir"
    rm -rf "$server_dir" "$netns_dir" "$FIREBIRD_LOCK"
}
trap cleanup EXIT
eval "$(scripts/fbserver.sh start "$server_dir")"
# As root, a second server in a network namespace of its own with a firm's dead-peer settings,
# for the test that the server frees a silent workstation's locks (skipped without it).
if [ "$(id -u)" = 0 ] && command -v ip >/dev/null; then
    if out=$(FBSERVER_NETNS="corvane-${netns_dir##*.}" scripts/fbserver.sh start "$netns_dir"); then
        eval "$out"
    else
        echo "O servidor num namespace de rede não subiu: o teste dos bloqueios fica de fora" >&2
    fi
fi

ctest --test-dir build --output-on-failure --timeout 300 -j "$(nproc)" "$@"
