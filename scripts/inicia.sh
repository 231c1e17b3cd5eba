#!/usr/bin/env bash
# Starts the program on its folder ($CORVANE_HOME, else run/) as the folder is: one with `single`
# is a single workstation; one with Config.ini and no `single` is a workstation of the server
# Config.ini names, and gets nothing of its own; only one with neither becomes a new single
# workstation, with a fresh embedded database.
#   scripts/inicia.sh [--servidor HOST/PORTA:/PASTA] [program arguments]
# --servidor: a folder with neither file becomes a workstation of that server instead: the
# program opens its database-folder dialog with the server filled in, for the password.
# CORVANE_PROGRAMA and CORVANE_CRIABANCO: the program and the database tool (build/app/ by default).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
programa=${CORVANE_PROGRAMA:-$raiz/build/app/corvane}
criabanco=${CORVANE_CRIABANCO:-$raiz/build/app/corvane-criabanco}
servidor=""
case ${1:-} in
--servidor) [ $# -ge 2 ] || { echo "Falta o servidor depois de --servidor" >&2; exit 2; }
    servidor=$2; shift 2 ;;
--servidor=*) servidor=${1#--servidor=}; shift ;;
esac
home=${CORVANE_HOME:-$raiz/run}
mkdir -p "$home"
# The program matches these names without regard to case; so does this script.
tem() { ls -A "$home" | grep -qix -- "$1"; }
if tem single; then
    if [ -n "$servidor" ]; then
        echo "A pasta $home é de uma estação única (tem o arquivo single): o banco de dados dela" >&2
        echo "ficaria de fora do servidor. Faça o backup nela (Utilitários->Backup) e leve-o ao" >&2
        echo "servidor (docs/OPERATIONS.md); depois ponha a pasta de lado e rode este comando de novo:" >&2
        echo "" >&2
        echo "    mv $(printf '%q' "$home") $(printf '%q' "$home.antes-do-servidor")" >&2
        echo "" >&2
        echo "ou use outra pasta (CORVANE_HOME) para esta estação." >&2
        exit 1
    fi
    if ! tem corvane.fdb; then
        echo "Criando banco de dados em $home/corvane.fdb"
        "$criabanco" "$home/corvane.fdb"
    fi
elif ! tem config.ini && [ -z "$servidor" ]; then
    : > "$home/single"
    echo "Criando banco de dados em $home/corvane.fdb"
    "$criabanco" "$home/corvane.fdb"
fi
export CORVANE_HOME=$home
[ -z "$servidor" ] || export CORVANE_SERVIDOR=$servidor
exec "$programa" "$@"
