#!/usr/bin/env bash
# Builds Corvane and runs the whole test suite. Installs what it needs on a fresh Debian 12 and
# starts (and stops) a private Firebird server on loopback for the network-mode tests.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh

server_dir=$(mktemp -d /tmp/corvane-fbserver.XXXXXX)
cleanup() { scripts/fbserver.sh stop "$server_dir"; rm -rf "$server_dir"; }
trap cleanup EXIT
port=$(scripts/fbserver.sh start "$server_dir")
export CORVANE_TEST_SERVER="127.0.0.1/$port"

ctest --test-dir build --output-on-failure --timeout 300 -j "$(nproc)" "$@"
