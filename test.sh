#!/usr/bin/env bash
# Builds Corvane and runs the whole test suite. Installs what it needs on a fresh Debian 12 and
# starts (and stops) the Firebird server on loopback for the network-mode tests.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh

server_dir=$(mktemp -d /tmp/corvane-fbserver.XXXXXX)
cleanup() { scripts/fbserver.sh stop "$server_dir"; rm -rf "$server_dir"; }
trap cleanup EXIT
eval "$(scripts/fbserver.sh start "$server_dir")"

ctest --test-dir build --output-on-failure --timeout 300 -j "$(nproc)" "$@"
