#!/usr/bin/env bash
# Builds Corvane and starts it on its program folder, run/ (or $CORVANE_HOME), as the folder is
# (scripts/inicia.sh): a workstation of the server its Config.ini names, a single workstation,
# or, for a folder with neither, a new single workstation with a fresh embedded database.
#   ./corvane.sh [--servidor HOST/PORTA:/PASTA]   the second: a new workstation of that server
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
# The program and its database tool only, not the tests and benchmarks.
scripts/build.sh corvane corvane-criabanco
exec scripts/inicia.sh "$@"
