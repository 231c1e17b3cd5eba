#!/usr/bin/env bash
# Builds Corvane and starts it in single-workstation mode from the program folder run/ (or
# $CORVANE_HOME), creating a fresh embedded database there when none exists.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
# The program and its database tool only, not the tests and benchmarks.
scripts/build.sh corvane corvane-criabanco
home=${CORVANE_HOME:-$PWD/run}
mkdir -p "$home"
[ -e "$home/single" ] || : > "$home/single"
if ! ls "$home" | grep -qix 'corvane.fdb'; then
    echo "Criando banco de dados em $home/corvane.fdb"
    build/app/corvane-criabanco "$home/corvane.fdb"
fi
export CORVANE_HOME=$home
exec build/app/corvane "$@"
