#!/usr/bin/env bash
# The start command takes a program folder as it is: Config.ini without `single` starts on the
# server it names, making nothing of its own; a folder with neither becomes a single workstation;
# a single workstation is never joined to a server behind its back.
#   inicia-pasta-test.sh scripts/inicia.sh corvane corvane-criabanco
set -u
inicia=$1; export CORVANE_PROGRAMA=$2 CORVANE_CRIABANCO=$3
dir=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen
fail=0
falha() { echo "FAIL: $*"; fail=1; }

# Starts the command on folder $1 (further arguments to it), waits for the program's start-up
# line in its log, then ends it as a logout would. Prints that line. The password is never in its
# environment: a workstation reads its own.
partida() {
    local home=$1; shift
    mkdir -p "$dir/runtime.$$"
    env -u CORVANE_DB_PASSWORD CORVANE_HOME="$home" XDG_RUNTIME_DIR="$dir/runtime.$$" \
        "$inicia" "$@" >"$home.saida" 2>&1 &
    pid=$!
    local linha=""
    for _ in $(seq 1 600); do
        linha=$(grep -h ' iniciado; banco: ' "$home"/corvane.log 2>/dev/null | tail -1)
        [ -n "$linha" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
    echo "$linha"
}

# A workstation of the loopback server: its Config.ini (named as an older version wrote it) and
# the password file the database-folder dialog keeps; no password in the environment.
if [ -n "${CORVANE_TEST_SERVER:-}" ] && [ -n "${CORVANE_DB_PASSWORD:-}" ]; then
    mkdir -p "$dir/servidor" "$dir/caixa2"
    "$CORVANE_CRIABANCO" "$dir/servidor/corvane.fdb" >/dev/null || falha "database not created"
    printf '[PASTA]\nPATH=%s:%s\n' "$CORVANE_TEST_SERVER" "$dir/servidor" >"$dir/caixa2/config.INI"
    (umask 077; printf '%s\n' "$CORVANE_DB_PASSWORD" >"$dir/caixa2/senha-banco.txt")
    linha=$(partida "$dir/caixa2")
    case $linha in
    *"banco: $CORVANE_TEST_SERVER:$dir/servidor/corvane.fdb; modo: rede;"*) ;;
    *) falha "workstation not on the server: '$linha' $(cat "$dir/caixa2.saida")" ;;
    esac
    # Its own settings files may come; neither the marker nor a database of its own.
    own=$(ls -A "$dir/caixa2" | grep -i -e '^single$' -e '\.fdb$')
    [ -z "$own" ] || falha "workstation folder got a database or marker of its own: $own"
    grep -q ' - erro:\| - aviso:' "$dir/caixa2/corvane.log" && falha "box shown: $(grep ' - erro:\| - aviso:' "$dir/caixa2/corvane.log")"
else
    echo "CORVANE_TEST_SERVER not set (the test command sets it): the workstation case is skipped"
fi

# A folder with neither file: a new single workstation with its own database.
linha=$(partida "$dir/nova")
case $linha in
*"banco: $dir/nova/corvane.fdb; modo: monoposto"*) ;;
*) falha "new folder not a single workstation: '$linha' $(cat "$dir/nova.saida")" ;;
esac
[ -e "$dir/nova/single" ] || falha "new folder got no single"

# A single workstation given a server: refused, nothing started, nothing changed.
CORVANE_HOME=$dir/nova "$inicia" --servidor "127.0.0.1/3050:/srv/loja" >"$dir/recusa" 2>&1
[ $? = 1 ] || falha "single folder given a server did not stop"
grep -q 'estação única' "$dir/recusa" || falha "refusal not told: $(cat "$dir/recusa")"
# The folder to put aside, as a command that moves it.
grep -qF "mv $dir/nova $dir/nova.antes-do-servidor" "$dir/recusa" ||
    falha "refusal names no folder to move aside: $(cat "$dir/recusa")"
[ ! -e "$dir/nova/Config.ini" ] || falha "Config.ini written on a single workstation"

[ "$fail" = 0 ] && echo "PASS"
exit "$fail"
