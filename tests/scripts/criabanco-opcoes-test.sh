#!/usr/bin/env bash
# corvane-criabanco prints its usage for --help and refuses an unknown option, creating no file.
set -u
prog=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
fail=0
check() {  # args expected-exit-code expected-stream
    local expect=$1 stream=$2; shift 2
    "$prog" "$@" >out 2>err
    local rc=$?
    if [ "$rc" != "$expect" ]; then echo "FAIL: $* exited $rc, expected $expect"; fail=1; fi
    if ! grep -q '^Uso: corvane-criabanco CAMINHO' "$stream"; then
        echo "FAIL: $* printed no usage on $stream"; fail=1
    fi
    if [ -n "$(ls -A | grep -v -x -e out -e err)" ]; then
        echo "FAIL: $* left files: $(ls -A)"; fail=1
    fi
}
check 0 out --help
check 0 out -h
check 2 err --bogus
check 2 err -x
grep -q 'Opção desconhecida: -x' err || { echo "FAIL: unknown option not named"; fail=1; }
check 2 err
check 2 err a.fdb b.fdb
[ "$fail" = 0 ] && echo "PASS"
exit "$fail"
