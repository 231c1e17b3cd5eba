#!/usr/bin/env bash
# Builds Corvane and runs the whole test suite. Installs what it needs on a fresh Debian 12 and
# starts (and stops) the Firebird server on loopback for the network-mode tests.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh

# Everything a run makes lives in one folder of its own, removed at the end: the engine's lock
# folder of the loopback server and of the few tests that are not test programs (each test
# program makes its own inside it), the servers' state, and the tests' temporary files, so a
# test killed by its time-out leaves nothing behind in /tmp.
run_dir=$(mktemp -d /tmp/corvane-teste.XXXXXX)
export FIREBIRD_LOCK=$run_dir/fblock
server_dir=$run_dir/servidor
netns_dir=$run_dir/servidor-netns.${run_dir##*.}
mkdir -p "$FIREBIRD_LOCK" "$run_dir/tmp"
cleanup() {
    scripts/fbserver.sh stop "$server_dir"
    FBSERVER_NETNS=x scripts/fbserver.sh stop "$netns_dir"
    rm -rf "$run_dir"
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

# Each test process ends itself past its own limit (tests/support/Vigia.h); the runner's time-out
# is only the last resort, above the longest of those, with room for a busy machine.
TMPDIR=$run_dir/tmp ctest --test-dir build --output-on-failure --timeout 900 -j "$(nproc)" "$@"
