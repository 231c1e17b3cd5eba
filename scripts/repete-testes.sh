#!/usr/bin/env bash
# Runs the test command N times in a row (20 by default) over one fresh clone of this
# repository's HEAD and prints pass or fail per run, with the tests that failed and how long each
# run took; the logs stay in the clone's folder. Arguments after N go to ctest, as with test.sh:
#   scripts/repete-testes.sh 20
#   scripts/repete-testes.sh 50 -R 'Backup|Queda|Atualiza'
# CARGA=N runs them on a busy machine: N busy processes per core (N times the cores of load)
# from before the first run to the end of the last, ended with this script however it ends (each
# one stops by itself once this script is gone, even killed):
#   CARGA=4 scripts/repete-testes.sh 2
# Exits non-zero when any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-20}
(($#)) && shift
clone=$(mktemp -d /tmp/corvane-repete.XXXXXX)
git clone -q . "$clone/arvore"
echo "clone de $(git rev-parse --short HEAD) em $clone/arvore"
# The first build is not a test run: it is done once, beforehand.
(cd "$clone/arvore" && scripts/deps.sh && scripts/build.sh >"$clone/build.log" 2>&1) ||
    { echo "o build falhou: $clone/build.log"; exit 1; }
# The load: each process spins and looks, now and then, whether this script still runs.
carga=()
para_carga() {
    ((${#carga[@]} == 0)) || kill "${carga[@]}" 2>/dev/null || true
    carga=()
}
trap para_carga EXIT
trap 'exit 130' INT TERM HUP
carga_n=$((${CARGA:-0} * $(nproc)))
if ((carga_n > 0)); then
    for _ in $(seq 1 "$carga_n"); do
        (while kill -0 $$ 2>/dev/null; do for ((j = 0; j < 100000; j++)); do :; done; done) &
        carga+=($!)
    done
    echo "carga: $carga_n processos ocupados ($CARGA por núcleo, $(nproc) núcleos)"
fi
falhas=0
for i in $(seq 1 "$n"); do
    log=$clone/execucao-$i.log
    inicio=$SECONDS
    if (cd "$clone/arvore" && ./test.sh "$@") >"$log" 2>&1; then
        echo "execução $i: passou em $((SECONDS - inicio)) s"
    else
        falhas=$((falhas + 1))
        echo "execução $i: FALHOU em $((SECONDS - inicio)) s ($log)"
        sed -n '/The following tests FAILED/,$p' "$log" | sed 's/^/    /'
    fi
done
echo "$((n - falhas)) de $n execuções passaram; os registros estão em $clone"
((falhas == 0))
